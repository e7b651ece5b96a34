"""Scenario "queda do servidor": two client terminals of the demo shop sell
against the shop's database on a Firebird server; the server goes away in the
middle of a sale on terminal A, which finishes it offline and sells again;
the server comes back, the resynchronisation screen appears once, and after
"Sincronizar" every sale of both terminals is on the server exactly once.

    queda_do_servidor.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \
                         --work /tmp/queda --program-version 4.9.2.0 [--display :0]

Needs a Firebird server on 127.0.0.1 (port BALCORA_TEST_SERVER_PORT, 3050 by
default) that may write in BALCORA_TEST_SERVER_DIR and takes SYSDBA with
BALCORA_TEST_DB_PASSWORD, as scripts/test.sh starts it. The terminals reach
it through a relay of the scenario's own on 127.0.0.2:3050 (an address of this
machine the program does not take for itself; the server listens on
127.0.0.1 only): closing the relay is the server going away for the
terminals, their start-up test and their server monitor, without stopping a
server other tests share.
"""

import argparse
import configparser
import datetime
import os
import re
import select
import shutil
import socket
import subprocess
import sys
import threading
import time
import uuid

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal, plain_breaks  # noqa: E402
import um_dia_de_loja as dia  # noqa: E402

CASHIER, CASHIER_PASSWORD = "caixa", "caixa123"
MAIN_TITLE = "Balcora - Automação Comercial"
SERVER_HOST = "127.0.0.2"
SALE_TITLE = "Balcora - VENDAS"
SKIPPED = 77  # CTest's skip code for this scenario


class Relay:
    """TCP relay SERVER_HOST:port -> 127.0.0.1:target; close() drops every connection."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.port = None
        self._listener = None
        self._conns = []
        self._lock = threading.Lock()

    def open(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((SERVER_HOST, 3050))
        s.listen(16)
        self.port = s.getsockname()[1]
        self._listener = s
        threading.Thread(target=self._accept, args=(s,), daemon=True).start()

    def _accept(self, listener):
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            try:
                upstream = socket.create_connection(("127.0.0.1", self.target_port))
            except OSError:
                client.close()
                continue
            with self._lock:
                self._conns += [client, upstream]
            threading.Thread(target=self._pipe, args=(client, upstream), daemon=True).start()

    @staticmethod
    def _pipe(a, b):
        peers = {a: b, b: a}
        try:
            while True:
                ready, _, _ = select.select([a, b], [], [])
                for s in ready:
                    data = s.recv(65536)
                    if not data:
                        return
                    peers[s].sendall(data)
        except OSError:
            return
        finally:
            for s in (a, b):
                try:
                    s.close()
                except OSError:
                    pass

    def close(self):
        if self._listener is not None:
            self._listener.close()
            self._listener = None
        with self._lock:
            conns, self._conns = self._conns, []
        for s in conns:
            try:
                s.shutdown(socket.SHUT_RDWR)
                s.close()
            except OSError:
                pass


class Terminal:
    """An install root of the demo shop configured as a client of the shared database."""

    def __init__(self, name, work, demo_root, database, password, machine, env):
        self.name = name
        self.root = os.path.join(work, name)
        shutil.copytree(demo_root, self.root)
        for f in ("BALCORA.FDB",):
            os.remove(os.path.join(self.root, f))
        with open(os.path.join(self.root, "DB.ini"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(f"[DATABASE]\nDATABASE={database}\nTPINST=1\nSERVER={SERVER_HOST}\n")
        conf = configparser.ConfigParser()
        conf.optionxform = str
        conf.read(os.path.join(self.root, "balcora.conf"))
        conf["Database"]["User"] = "SYSDBA"
        conf["Database"]["Password"] = password
        with open(os.path.join(self.root, "balcora.conf"), "w", encoding="utf-8") as f:
            conf.write(f, space_around_delimiters=False)
        zoz_path = os.path.join(self.root, "ConfigZoz.ini")
        with open(zoz_path, encoding="utf-8") as f:
            zoz = f.read()
        zoz = re.sub(r"(?m)^NRMAQUINA=.*$", f"NRMAQUINA={machine}", zoz)
        with open(zoz_path, "w", encoding="utf-8") as f:
            f.write(zoz)
        self.config = os.path.join(work, f"config-{name}")
        home = os.path.join(work, f"home-{name}")
        os.makedirs(home)
        self.env = {"BALCORA_HOME": self.root, "XDG_CONFIG_HOME": self.config, "HOME": home,
                    "FIREBIRD_LOCK": env["FIREBIRD_LOCK"], "LC_ALL": "C.UTF-8"}
        self.local = e2e.Database(os.path.join(self.root, "STANDALONE.FDB"), "SYSDBA", password, env)
        self.app = None

    def set_server_status(self, status):
        """Writes the status value as the server monitor does."""
        path = os.path.join(self.config, "Fenwaldo", "Korvalim.conf")
        conf = configparser.ConfigParser(interpolation=None)
        conf.optionxform = str
        conf.read(path, encoding="utf-8")
        if "General" not in conf:
            conf["General"] = {}
        conf["General"]["M8H23N51-59G0-1087-4MN5-7010204CMVEW"] = status
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            conf.write(f, space_around_delimiters=False)
        os.replace(tmp, path)

    def stop_monitor(self):
        lock = os.path.join(self.root, "balcora-monitor.lock")
        pid = int(open(lock).read().split()[0])
        os.kill(pid, 15)


def server_status(term):
    path = os.path.join(term.config, "Fenwaldo", "Korvalim.conf")
    conf = configparser.ConfigParser(interpolation=None)
    conf.optionxform = str
    try:
        conf.read(path, encoding="utf-8")
        return conf["General"]["M8H23N51-59G0-1087-4MN5-7010204CMVEW"]
    except (KeyError, configparser.Error):
        return None


def open_shift(run, term, main_window, balance):
    app = term.app
    with run.step(f"terminal {term.name}: opens the shared shift", app):
        app.activate(main_window)
        app.key("ctrl+alt+a")
        opening = app.window(title="Balcora", role="dialog")
        fields = {n.name: n for n in app.find_all("text", within=opening)}
        app.activate(opening)
        app.wait_focus(fields["Saldo Inicial do Caixa:"])
        app.key("ctrl+a")
        app.type(balance)
        app.key("Return")
        app.wait_focus(app.find("push button", name="Confirmar", within=opening))
        app.key("Return")
        box, text = app.message_box("Informação")
        m = re.search(r"Turno-+: (\d+)", text)
        check(m is not None, f"the opening message reads {text!r}")
        app.activate(box)
        app.key("Return")
        app.gone(box, "the opening message")
        report = app.window(title="RELATÓRIO DE ABERTURA DO CAIXA")
        app.activate(report)
        app.key("Escape")
        app.gone(report, "the opening report")
        dia.wait_status(app, main_window, "Sit. do Caixa:", "ABERTO")
        return m.group(1)


def open_sale_screen(run, term, main_window):
    app = term.app
    with run.step(f"terminal {term.name}: sale screen (Ctrl+V)", app):
        app.activate(main_window)
        app.key("ctrl+v")
        sale = app.window(title=SALE_TITLE)
        app.find("label", name="*****CAIXA LIVRE*****", within=sale)
        app.activate(sale)
        app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
    return sale


class Sale:
    def __init__(self, term, sale_window):
        self.term = term
        self.window = sale_window
        self.items = []  # (product row, units)
        self.number = None

    def total(self):
        return sum(units * dia.cents_of(p["VLVENDA"]) for p, units in self.items)


def start_sale(run, term, sale_window):
    app = term.app
    with run.step(f"terminal {term.name}: Iniciar Venda, Tabela I", app):
        app.activate(sale_window)
        app.key("Return")
        tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
        app.activate(tables)
        app.key("Return")
        app.gone(tables, "the price-table choice")
        app.activate(sale_window)
        app.find("label", name="*****VENDA EM ANDAMENTO*****", within=sale_window)
        header = dia.receipt_boxes(app, sale_window)[0].text.split("\n")
        m = re.fullmatch(r"VENDA Nº: (\d+) .*", header[5])
        check(m is not None, f"receipt header line 6 reads {header[5]!r}")
    sale = Sale(term, sale_window)
    sale.number = m.group(1)
    return sale


def add_item(run, sale, product, units):
    app = sale.term.app
    with run.step(f"terminal {sale.term.name}: {units}*{product['CODBARRAS']}", app):
        app.activate(sale.window)
        check_equal(app.focused_field().role, "text", "the widget with the focus")
        app.type(product["CODBARRAS"] if units == 1 else f"{units}*{product['CODBARRAS']}")
        app.key("Return")
        sale.items.append((product, units))
        rows = dia.wait_rows(app, sale.window, len(sale.items))
        check(any(r[0] == product["CODBARRAS"] and r[2] == dia.qty(units * 1000) for r in rows),
              f"grid rows after {product['CODBARRAS']}: {rows}")
        dia.wait_label_after(app, sale.window, "(=)Total da Venda", dia.money(sale.total()))


def finish_in_cash(run, sale):
    print_and_close(run, sale, pay_in_cash(run, sale))


def pay_in_cash(run, sale):
    """F7, cash with change, Ok: the sale recorded; returns the finishing screen."""
    app = sale.term.app
    total = sale.total()
    tendered = (total // 5000 + 1) * 5000
    with run.step(f"terminal {sale.term.name}: sale {sale.number} paid in cash", app):
        app.activate(sale.window)
        app.key("F7")
        fin = app.window(title="FINALIZAÇÃO DE VENDA")
        boxes = [n.text for n in app.find_all("text", within=fin)]
        check_equal(boxes[0], sale.number, "sale number on the finishing screen")
        check_equal(boxes[4], dia.money(total), "total to pay")
        app.activate(fin)
        kinds = app.find("combo box", within=fin)
        dia.choose(app, kinds, "0 - Dinheiro")
        given = app.find("text", name="Dinheiro........:", within=fin)
        app.click(given)
        app.wait_focus(given)
        app.key("ctrl+a")
        app.type(dia.money(tendered, False))
        app.wait_for("the change", lambda: app.find("text", name="Troco...........:", within=fin).text
                     == dia.money(tendered - total))
        app.key("Return")
        app.wait_focus(app.find("push button", name="Ok", within=fin))
        app.key("Return")
        app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                           "\r\nDeseja prosseguir?", button="Sim")
        app.expect_message("Informação", "Venda finalizada")
    return fin


def print_and_close(run, sale, fin):
    """Imprimir (to a PDF without a printer) and Encerrar on the finishing screen."""
    app = sale.term.app
    with run.step(f"terminal {sale.term.name}: sale {sale.number} printed and closed", app):
        app.activate(fin)
        app.wait_focus(app.find("push button", name="Imprimir", within=fin))
        app.key("Return")
        pdf = os.path.join(sale.term.root, "tmp", f"Cupom-{sale.number}.pdf")
        app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n" + pdf)
        app.activate(fin)
        app.wait_focus(app.find("push button", name="Encerrar", within=fin))
        app.key("Return")
        app.expect_message("Informação", "Venda encerrada!")
        app.gone(fin, "the finishing screen")
        app.activate(sale.window)
        app.find("label", name="*****CAIXA LIVRE*****", within=sale.window)
        app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale.window))


def login(run, term):
    app = term.app
    with run.step(f"terminal {term.name}: login", app):
        main_window = app.log_in(CASHIER, CASHIER_PASSWORD, reminders=False, timeout=90)
    with run.step(f"terminal {term.name}: reminders closed, status bar says Cliente", app):
        reminders = app.window(title="Lembrete")
        app.activate(reminders)
        app.key("Escape")
        app.gone(reminders, "the reminders")
        check_equal(dia.status_value(app, main_window, "Instalação:"), "Cliente", "status bar Instalação:")
        check_equal(dia.status_value(app, main_window, "Usuário:"), CASHIER, "status bar Usuário:")
        app.wait_for("the server monitor to report ONLINE", lambda: server_status(term) == "ONLINE")
    return main_window


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--balcora", required=True)
    ap.add_argument("--admin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--program-version", required=True, help="the program's version, recorded on the server")
    ap.add_argument("--display", help="a visible X server for terminal A (default: a private virtual one)")
    ap.add_argument("--deadline", type=int, default=400, help="seconds the whole run may take")
    args = ap.parse_args()

    server_dir = os.environ["BALCORA_TEST_SERVER_DIR"]
    password = os.environ["BALCORA_TEST_DB_PASSWORD"]
    server_port = int(os.environ.get("BALCORA_TEST_SERVER_PORT") or 3050)

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    artifacts = os.path.join(work, "artifacts")
    env = dict(os.environ)
    if not env.get("FIREBIRD_LOCK"):
        env["FIREBIRD_LOCK"] = os.path.join(work, "firebird-lock")
        os.makedirs(env["FIREBIRD_LOCK"])
    env["LC_ALL"] = "C.UTF-8"

    relay = Relay(server_port)
    server_file = os.path.join(server_dir, f"queda-{uuid.uuid4().hex}.fdb")
    run = e2e.Run(artifacts, display=args.display, deadline_s=args.deadline)
    try:
        with run:
            with run.step("demo shop on the server, two client terminals"):
                monitor = os.path.join(os.path.dirname(os.path.abspath(args.balcora)), "balcora-monitor")
                check(os.access(monitor, os.X_OK), f"the server monitor is not built beside the program: {monitor}")
                demo = os.path.join(work, "demo")
                shop = dia.Shop(args.admin, demo, env)
                shutil.copyfile(os.path.join(demo, "BALCORA.FDB"), server_file)
                shutil.chown(server_file, "firebird", "firebird")
                os.chmod(server_file, 0o660)
                relay.open()
                database = f"{SERVER_HOST}:{server_file}"
                server = e2e.Database(f"127.0.0.1/{server_port}:{server_file}", "SYSDBA", password, env)
                # What the server machine's start-up records; clients compare their version with it.
                server.query(f"insert into VSERV (CODCAD, VERSAO) values (next value for VSERV, "
                             f"'{args.program_version}'); commit")
                machines = [r["NRMAQ"] for r in server.query("select NRMAQ from NRMAQ order by NRMAQ")]
                check(len(machines) >= 2, f"the demo shop has fewer than two machine numbers: {machines}")
                a = Terminal("A", work, demo, database, password, machines[0], env)
                b = Terminal("B", work, demo, database, password, machines[1], env)
            a.app = run.launch([args.balcora], a.env, log_name="balcora-A.log")
            b.app = run.launch([args.balcora], b.env, log_name="balcora-B.log", display=run.desktop.add_display())
            main_a = login(run, a)
            main_b = login(run, b)
            products = shop.product("UNIDMED = 'UN' and QTDESTATU >= 20 and CODBARRAS starting with '789'")[:4]
            check(len(products) == 4, "the demo shop lacks products to sell by barcode")
            stock_before = {p["CODPROD"]: shop.stock(p["CODPROD"]) for p in products}
            shift = open_shift(run, b, main_b, "100,00")
            sale_a = open_sale_screen(run, a, main_a)
            sale_b = open_sale_screen(run, b, main_b)
            sales = []
            s1 = start_sale(run, b, sale_b)
            add_item(run, s1, products[0], 2)
            add_item(run, s1, products[1], 1)
            finish_in_cash(run, s1)
            sales.append(s1)
            s2 = start_sale(run, a, sale_a)
            add_item(run, s2, products[0], 1)
            add_item(run, s2, products[2], 3)
            finish_in_cash(run, s2)
            sales.append(s2)

            # ------------------------------------------ the server goes away
            s3 = start_sale(run, a, sale_a)
            add_item(run, s3, products[3], 1)
            with run.step("the server goes away: the monitors report OFFLINE"):
                relay.close()
                for term in (a, b):
                    term.app.wait_for(f"terminal {term.name}'s monitor to report OFFLINE",
                                      lambda t=term: server_status(t) == "OFFLINE")
                dia.wait_label_after(a.app, sale_a, "Status do Servidor", "OffLine")
            add_item(run, s3, products[1], 2)
            finish_in_cash(run, s3)
            sales.append(s3)
            s4 = start_sale(run, a, sale_a)
            add_item(run, s4, products[0], 1)
            finish_in_cash(run, s4)
            sales.append(s4)

            # ------------------------------------------------- and comes back
            with run.step("the server comes back: the monitors report ONLINE"):
                relay.open()
                for term in (a, b):
                    term.app.wait_for(f"terminal {term.name}'s monitor to report ONLINE",
                                      lambda t=term: server_status(t) == "ONLINE")
            for term in (a, b):
                app = term.app
                with run.step(f"terminal {term.name}: the resynchronisation screen, Sincronizar", app):
                    screen = app.window(title=MAIN_TITLE, role="dialog")
                    button = app.find("push button", name="Sincronizar", within=screen)
                    app.find("label", name=plain_breaks(
                        "ATENÇÃO: A conexão com o servidor já foi reestabelecida. \r\n"
                        "No entanto, é necessário realizar uma sincronização para continuar."), within=screen)
                    app.activate(screen)
                    app.click(button)
                    app.gone(screen, "the resynchronisation screen")
            with run.step("terminal A: back online", a.app):
                dia.wait_label_after(a.app, sale_a, "Status do Servidor", "Online")

            # ------------------------------------- B closes the shared shift
            today = datetime.date.today()
            with run.step("terminal B: leaves the sale screen, closing (Ctrl+Alt+F), Prévia", b.app):
                app = b.app
                app.activate(sale_b)
                app.key("Escape")
                app.gone(sale_b, "the sale screen")
                app.activate(main_b)
                app.key("ctrl+alt+f")
                closing = app.window(title="Fechamento do Caixa aberto em: " + dia.short_date(today))
                app.activate(closing)
                app.press_button("Prévia", within=closing)
                app.find("label", name="Concluído.", within=closing)
                pane = app.find("text", within=closing)
                preview = app.wait_for("the closing preview", lambda: pane.text or None)
                lines = preview.replace("\r", "").split("\n")
                cash_sales = sum(x.total() for x in sales)
                for line in ("   Vendas Dinheiro...: " + dia.money(cash_sales).rjust(19),
                             "   Total em Vendas...: " + dia.money(cash_sales).rjust(19),
                             "   Entradas..........: " + dia.money(cash_sales).rjust(19),
                             f"TURNO: {shift} CAIXA: {shop.register}"):
                    check(line in lines, f"the closing preview lacks {line!r} (the sales of both terminals): {lines}")
            with run.step("terminal B: Finalizar, Caixa finalizado com sucesso!", b.app):
                app.press_button("Finalizar", within=closing)
                app.expect_message("Informação", "Caixa finalizado com sucesso!")
                dia.wait_status(app, main_b, "Sit. do Caixa:", "FECHADO")
            with run.step("terminal A: the resynchronisation screen does not come again", a.app):
                # Longer than a monitor period and several ticks of the sale screen's status check.
                until = time.monotonic() + 7
                while time.monotonic() < until:
                    check(not [w for w in a.app.windows() if w.role == "dialog" and w.name == MAIN_TITLE],
                          "a second resynchronisation screen opened on terminal A")
                    time.sleep(0.5)
            run.end_program(a.app)
            run.end_program(b.app)

            # ---------------------------------------------- the databases
            with run.step("every sale on the server once, stock, shift closed"):
                numbers = [x.number for x in sales]
                check_equal(len(set(numbers)), len(numbers), f"sale numbers {numbers}")
                rows = server.query("select NRVENDA, CODPROD, QTD, NRAFCAIXA from VENDAS "
                                    f"where NRAFCAIXA = {int(shift)} order by NRVENDA, CODPROD")
                expected = sorted((x.number, p["CODPROD"], f"{units}.000", shift) for x in sales for p, units in x.items)
                got = sorted((r["NRVENDA"], r["CODPROD"], r["QTD"], r["NRAFCAIXA"]) for r in rows)
                check_equal(got, expected, "VENDAS rows of the shift (each sale of both terminals once)")
                sold = {}
                for x in sales:
                    for p, units in x.items:
                        sold[p["CODPROD"]] = sold.get(p["CODPROD"], 0) + units * 1000
                for codprod, before in stock_before.items():
                    check_equal(dia.thousandths_of(server.value(
                        f"select QTDESTATU from PRODUTO where CODPROD = {int(codprod)}")),
                                before - sold.get(codprod, 0), f"stock of product {codprod}")
                cash = server.query("select NRDOC, VLLANC from CAIXA where DESCRLANC = 'VENDA A VISTA' "
                                    f"and NRAFCAIXA = {int(shift)} order by NRDOC")
                check_equal(sorted((r["NRDOC"], dia.cents_of(r["VLLANC"])) for r in cash),
                            sorted((x.number, x.total()) for x in sales), "cash entries of the sales")
                check_equal(server.value(f"select count(*) from AFCAIXA_TMP where COD_AFCAIXA = {int(shift)}"), "0",
                            "the shift left in AFCAIXA_TMP")
                c = lambda cents: f"{cents // 100}.{cents % 100:02d}"  # noqa: E731
                for table in ("AFCAIXA", "AFCAIXA_ULT"):
                    check_equal(server.query(f"select VL_ABERT, VLDINHEIRO, VL_TOT_VENDAS, LOGIN_FECH from {table} "
                                             f"where COD_AFCAIXA = {int(shift)}"),
                                [{"VL_ABERT": "100.00", "VLDINHEIRO": c(cash_sales), "VL_TOT_VENDAS": c(cash_sales),
                                  "LOGIN_FECH": CASHIER}], f"the closed shift in {table}")
                check_equal(server.value("select count(*) from RESERVAS_ESTQ"), "0", "stock reservations left on the server")
                for term in (a, b):
                    for table in ("VENDAS", "CAIXA", "CAR", "VENDASTMP"):
                        check_equal(term.local.value(f"select count(*) from {table}"), "0",
                                    f"rows left in the local {table} of terminal {term.name}")
    finally:
        relay.close()
        if os.path.exists(server_file):
            os.remove(server_file)


if __name__ == "__main__":
    if not os.environ.get("BALCORA_TEST_SERVER_DIR") or not os.environ.get("BALCORA_TEST_DB_PASSWORD"):
        print("E2E SKIPPED: no Firebird server (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)", flush=True)
        sys.exit(SKIPPED)
    e2e.main_guard(main)
