"""Soak "quedas do programa": a client terminal of the demo shop sells against
the shop's database on a Firebird server and the program is killed (SIGKILL)
again and again at a moment drawn at random: at the main window, on the idle
sale screen, in the middle of a sale, on the finishing screen, right after a
sale was recorded, after a whole sale. Each time it is started again at once:
the login window must come (the killed program leaves no lock or attachment
that stops the next start), the sale in progress is resumed and finished. At
the end every recorded sale is on the server once, with its cash entry once,
and the stock of every product sold went down once.

    quedas_do_programa.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \
                          --work /tmp/quedas --program-version 4.9.2.0 [--kills 20] [--seed 7]

Needs the Firebird server of scripts/test.sh (BALCORA_TEST_SERVER_DIR,
BALCORA_TEST_DB_PASSWORD, BALCORA_TEST_SERVER_PORT); the terminal reaches it
through the relay of queda_do_servidor.py.
"""

import argparse
import os
import random
import shutil
import signal
import sys
import time
import uuid

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal  # noqa: E402
import queda_do_servidor as queda  # noqa: E402
import um_dia_de_loja as dia  # noqa: E402

MOMENTS = ("main window", "sale screen", "mid-sale", "finishing screen", "recorded", "after a sale")


def kill(run, term, moment):
    with run.step(f"kill -9 at: {moment}"):
        term.app.process.send_signal(signal.SIGKILL)
        term.app.process.wait(timeout=30)


def start(run, args, term, n):
    """Starts the program and logs in; returns the main window and the seconds to the login window."""
    began = time.monotonic()
    term.app = run.launch([args.balcora], term.env, log_name=f"balcora-{n:02d}.log")
    term.app.window(title_re=r"^Balcora \d+\.\d+\.\d+\.\d+$", timeout=90)
    to_login = time.monotonic() - began
    return queda.login(run, term), to_login


def sale_screen(run, term, main_window, pending):
    """Ctrl+V; a sale left in progress comes back with its items."""
    app = term.app
    with run.step("sale screen (Ctrl+V)" + (f", sale {pending.number} resumed" if pending else ""), app):
        app.activate(main_window)
        app.key("ctrl+v")
        if pending:
            app.expect_message("Atenção", "Foram verificadas vendas não finalizadas!")
        window = app.window(title=queda.SALE_TITLE)
        if pending:
            app.find("label", name="*****VENDA EM ANDAMENTO*****", within=window)
            dia.wait_rows(app, window, len(pending.items))
            dia.wait_label_after(app, window, "(=)Total da Venda", dia.money(pending.total()))
            pending.window = window
        else:
            app.find("label", name="*****CAIXA LIVRE*****", within=window)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=window))
    return window


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--balcora", required=True)
    ap.add_argument("--admin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--program-version", required=True, help="the program's version, recorded on the server")
    ap.add_argument("--display", help="a visible X server (default: a private virtual one)")
    ap.add_argument("--kills", type=int, default=20)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--deadline", type=int, default=1800, help="seconds the whole run may take")
    args = ap.parse_args()

    server_dir = os.environ["BALCORA_TEST_SERVER_DIR"]
    password = os.environ["BALCORA_TEST_DB_PASSWORD"]
    server_port = int(os.environ.get("BALCORA_TEST_SERVER_PORT") or 3050)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ)
    if not env.get("FIREBIRD_LOCK"):
        env["FIREBIRD_LOCK"] = os.path.join(work, "firebird-lock")
        os.makedirs(env["FIREBIRD_LOCK"])
    env["LC_ALL"] = "C.UTF-8"
    rng = random.Random(args.seed)

    relay = queda.Relay(server_port)
    server_file = os.path.join(server_dir, f"quedas-{uuid.uuid4().hex}.fdb")
    run = e2e.Run(os.path.join(work, "artifacts"), display=args.display, deadline_s=args.deadline)
    try:
        with run:
            with run.step("demo shop on the server, one client terminal"):
                demo = os.path.join(work, "demo")
                shop = dia.Shop(args.admin, demo, env)
                shutil.copyfile(os.path.join(demo, "BALCORA.FDB"), server_file)
                shutil.chown(server_file, "firebird", "firebird")
                os.chmod(server_file, 0o660)
                relay.open()
                server = e2e.Database(f"127.0.0.1/{server_port}:{server_file}", "SYSDBA", password, env)
                server.query(f"insert into VSERV (CODCAD, VERSAO) values (next value for VSERV, "
                             f"'{args.program_version}'); commit")
                machine = server.query("select first 1 NRMAQ from NRMAQ order by NRMAQ")[0]["NRMAQ"]
                term = queda.Terminal("A", work, demo, f"{queda.SERVER_HOST}:{server_file}", password, machine, env)
            products = shop.product("UNIDMED = 'UN' and QTDESTATU >= 100 and CODBARRAS starting with '789'")[:5]
            check(len(products) == 5, "the demo shop lacks products to sell by barcode")
            stock_before = {p["CODPROD"]: shop.stock(p["CODPROD"]) for p in products}

            main_window, to_login = start(run, args, term, 0)
            logins = [to_login]
            shift = queda.open_shift(run, term, main_window, "100,00")
            recorded = []     # sales on the server
            pending = None    # the sale left in progress by the last kill
            kills = []
            for n in range(1, args.kills + 1):
                moment = rng.choice(MOMENTS)
                kills.append(moment)
                if moment == "main window" and not pending:
                    kill(run, term, moment)
                else:
                    window = sale_screen(run, term, main_window, pending)
                    sale, pending = pending, None
                    if moment != "sale screen" or sale:
                        if not sale:
                            sale = queda.start_sale(run, term, window)
                        for _ in range(rng.randint(1, 2) if len(sale.items) < 4 else 0):
                            queda.add_item(run, sale, rng.choice(products), rng.randint(1, 3))
                        if moment == "mid-sale":
                            pending = sale
                        elif moment == "finishing screen":
                            with run.step("F7: the finishing screen", term.app):
                                term.app.activate(sale.window)
                                term.app.key("F7")
                                term.app.window(title="FINALIZAÇÃO DE VENDA")
                            pending = sale
                        else:
                            fin = queda.pay_in_cash(run, sale)
                            recorded.append(sale)
                            if moment != "recorded":
                                queda.print_and_close(run, sale, fin)
                    kill(run, term, moment)
                main_window, to_login = start(run, args, term, n)
                logins.append(to_login)
            if pending:
                sale_screen(run, term, main_window, pending)
                queda.finish_in_cash(run, pending)
                recorded.append(pending)
            run.end_program(term.app)
            run.log(f"kills: {len(kills)} ({', '.join(kills)}); every restart reached the login window, "
                    f"seconds to it: max {max(logins):.1f}, median {sorted(logins)[len(logins) // 2]:.1f}; "
                    f"sales recorded: {len(recorded)}")

            with run.step("every recorded sale on the server once, its cash entry once, the stock once"):
                numbers = [s.number for s in recorded]
                check_equal(len(set(numbers)), len(numbers), f"sale numbers {numbers}")
                rows = server.query("select NRVENDA, CODPROD, QTD from VENDAS "
                                    f"where NRAFCAIXA = {int(shift)} order by NRVENDA, CODPROD")
                expected = {}
                for s in recorded:
                    for p, units in s.items:
                        key = (s.number, p["CODPROD"])
                        expected[key] = expected.get(key, 0) + units
                check_equal(sorted(((r["NRVENDA"], r["CODPROD"]), r["QTD"]) for r in rows),
                            sorted((k, f"{u}.000") for k, u in expected.items()), "VENDAS rows of the shift")
                cash = server.query("select NRDOC, VLLANC from CAIXA where DESCRLANC = 'VENDA A VISTA' "
                                    f"and NRAFCAIXA = {int(shift)}")
                check_equal(sorted((r["NRDOC"], dia.cents_of(r["VLLANC"])) for r in cash),
                            sorted((s.number, s.total()) for s in recorded), "cash entries of the sales")
                sold = {}
                for (_, codprod), units in expected.items():
                    sold[codprod] = sold.get(codprod, 0) + units * 1000
                for codprod, before in stock_before.items():
                    check_equal(dia.thousandths_of(server.value(
                        f"select QTDESTATU from PRODUTO where CODPROD = {int(codprod)}")),
                                before - sold.get(codprod, 0), f"stock of product {codprod}")
                check_equal(server.value("select count(*) from RESERVAS_ESTQ"), "0", "stock reservations left")
                for table in ("VENDAS", "CAIXA", "VENDASTMP"):
                    check_equal(term.local.value(f"select count(*) from {table}"), "0", f"rows left in the local {table}")
    finally:
        relay.close()
        if os.path.exists(server_file):
            os.remove(server_file)


if __name__ == "__main__":
    if not os.environ.get("BALCORA_TEST_SERVER_DIR") or not os.environ.get("BALCORA_TEST_DB_PASSWORD"):
        print("E2E SKIPPED: no Firebird server (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)", flush=True)
        sys.exit(77)
    e2e.main_guard(main)
