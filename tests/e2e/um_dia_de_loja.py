#!/usr/bin/python3
"""Scenario "um dia de loja": a cashier's day on the server machine of the demo shop.

Logs in as the cashier, reads the reminders, opens the shift, sells by
barcode, scale label and description, removes an item, and checks every text
on the way; then ends the program in the middle of the sale, as a power cut
would, and checks in the databases what the sale in progress left: its items,
the stock they hold reserved and the open shift; starts the program again and
finds the sale resumed; pays it in cash with change and prints the receipt;
sells again, paid in cash, credit instalments and card; prints a second copy
of the first receipt; the customer of the second sale pays its first credit
instalment at the till and the settlement receipt is printed; books a cash
exit; closes the shift and reads the closing report; at last checks the whole
day in the databases.

    um_dia_de_loja.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \
                      --work /tmp/dia-de-loja [--display :0]

--display runs on a visible X server instead of a private virtual one, to
watch the run. Screenshots and the window tree of a failed step, the
program's output and the run log are kept in WORK/artifacts.
"""

import argparse
import configparser
import datetime
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal, plain_breaks  # noqa: E402

CASHIER, CASHIER_PASSWORD = "caixa", "caixa123"
MAIN_TITLE = e2e.MAIN_TITLE
SALE_TITLE = "Balcora - VENDAS"
OPENING_BALANCE = "200,00"
DESCRIPTION_PRODUCT = "MOLHO DE TOMATE 340G SOL NASCENTE"
SCALE_CODE = "1001"          # a weighed product; the demo's scale labels carry the price (layout A)
SCALE_LABEL_PRICE_CENTS = 7980

WEEKDAYS = ["segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado", "domingo"]
MONTHS = ["janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
          "novembro", "dezembro"]


# -- pt-BR texts as the program writes them ---------------------------------
def long_date(d):
    return f"{WEEKDAYS[d.weekday()]}, {d.day} de {MONTHS[d.month - 1]} de {d.year}"


def short_date(d):
    return d.strftime("%d/%m/%Y")


def cents_of(decimal_text):
    """'12.34' (as the database gives it) in hundredths."""
    whole, _, frac = decimal_text.partition(".")
    return int(whole) * 100 + int((frac + "00")[:2])


def thousandths_of(decimal_text):
    whole, _, frac = decimal_text.partition(".")
    return int(whole) * 1000 + int((frac + "000")[:3])


def money(cents, grouped=True):
    whole, frac = divmod(abs(cents), 100)
    w = f"{whole:,}".replace(",", ".") if grouped else str(whole)
    return ("-" if cents < 0 else "") + f"{w},{frac:02d}"


def qty(thousandths):
    whole, frac = divmod(thousandths, 1000)
    return f"{whole},{frac:03d}"


def receipt_tax_line(company):
    """The receipt's CNPJ line: the CNPJ as the A4 reports print it (11.222.333/0001-81), the line
    shortened when it would pass the 42 columns."""
    d = "".join(c for c in company["CNPJ"] if c.isdigit())
    number = f"{d[:2]}.{d[2:5]}.{d[5:8]}/{d[8:12]}-{d[12:]}" if len(d) == 14 else d
    line = f"CNPJ: {number}  I.E: {company['IE']}"
    return line if len(line) <= 42 else f"CNPJ:{number} IE:{company['IE']}"


def ean13(first12):
    total = sum(int(c) * (1 if i % 2 == 0 else 3) for i, c in enumerate(first12))
    return first12 + str((10 - total % 10) % 10)


def pdf_lines(path):
    """The text lines of a PDF, blank lines left out and runs of spaces as one (text extraction
    does not keep the exact spacing of a fixed-pitch page)."""
    out = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
    return words_lines(out.splitlines())


def words_lines(lines):
    return [" ".join(line.split()) for line in lines if line.strip()]


def receipt_item(number, barcode, name, quantity_m, price_c, subtotal_c, discount_c, total_c):
    lines = [f"{number:03d}   {barcode.ljust(13)} {name[:23]}",
             qty(quantity_m).rjust(12) + " x " + money(price_c, False).ljust(14) + "I1"
             + money(subtotal_c, False).rjust(9)]
    if discount_c > 0:
        lines.append("desconto" + ("-" + money(discount_c, False)).rjust(15) + money(total_c, False).rjust(17))
    return lines


def times_price(quantity_m, price_c):
    """Quantity × price to the cent, halves away from zero (amounts are small and positive)."""
    return (quantity_m * price_c + 500) // 1000


# -- the program's windows ----------------------------------------------------
def labels(app, window):
    return [n.name for n in app.find_all("label", within=window)]


def label_after(app, window, caption, offset=1):
    names = labels(app, window)
    if caption not in names:
        raise e2e.StepFailed(f"no label {caption!r} in {window!r}")
    return names[names.index(caption) + offset]


def status_value(app, main, caption):
    bar = app.find("status bar", within=main)
    return label_after(app, bar, caption)


def wait_label_after(app, window, caption, expected, offset=1, timeout=e2e.DEFAULT_TIMEOUT):
    got = [None]

    def probe():
        got[0] = label_after(app, window, caption, offset)
        return got[0] == expected
    try:
        app.wait_for(f"the label after {caption!r} to read {expected!r}", probe, timeout)
    except e2e.StepFailed as ex:
        raise e2e.StepFailed(f"{ex}; it reads {got[0]!r}") from None


def wait_status(app, main, caption, expected):
    bar = app.find("status bar", within=main)
    wait_label_after(app, bar, caption, expected)


def sale_grid(app, sale):
    return app.find("table", within=sale)


def receipt_boxes(app, sale):
    boxes = app.find_all("text", within=sale)
    return boxes[-2], boxes[-1]


def wait_rows(app, sale, count):
    grid = sale_grid(app, sale)
    return app.wait_for(f"{count} item rows in the sale", lambda: (lambda r: r if len(r) == count else None)(
        app.grid_rows(grid)))


def field_after(window, caption):
    """The first text field after a caption label (fields without a buddy label have no name)."""
    nodes = [n for n in e2e.walk(window) if n.showing]
    at = next(i for i, n in enumerate(nodes) if n.role == "label" and n.name == caption)
    return next(n for n in nodes[at:] if n.role == "text")


def choose(app, combo, entry):
    """Picks an entry of a combo box with the mouse, as a person does."""
    app.click(combo)

    def item():
        for child in combo.children():
            for c in child.children():
                if c.name == entry and c.showing:
                    return c
        return None
    chosen = app.wait_for(f"the entry {entry!r} to be shown", item)
    app.click(chosen)
    # A combo box named by its caption shows its choice only as the selected entry.
    app.wait_for(f"{entry!r} to be chosen", lambda: combo.name == entry or not chosen.showing
                 and chosen.has_state(e2e.Atspi.StateType.SELECTED))


class Shop:
    """The demo shop's install root and what its databases say."""

    def __init__(self, admin, root, env):
        self.root = root
        self.env = env
        subprocess.run([admin, "create-demo", root], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL)
        conf = configparser.ConfigParser()
        conf.read(os.path.join(root, "balcora.conf"))
        user, password = conf["Database"]["User"], conf["Database"]["Password"]
        self.server = e2e.Database(os.path.join(root, "BALCORA.FDB"), user, password, env)
        self.local = e2e.Database(os.path.join(root, "STANDALONE.FDB"), user, password, env)
        zoz = configparser.ConfigParser(interpolation=None)
        zoz.optionxform = str
        zoz.read(os.path.join(root, "ConfigZoz.ini"), encoding="utf-8")
        self.machine = zoz["MAQUINA"]["NRMAQUINA"]
        self.register = zoz["TEXTO3"]["CAPTION"]

    def product(self, where):
        return self.server.query("select CODPROD, CODBARRAS, NMPROD, UNIDMED, VLVENDA, QTDESTATU from PRODUTO "
                                 f"where {where} order by CODPROD")

    def stock(self, codprod):
        return thousandths_of(self.server.value(f"select QTDESTATU from PRODUTO where CODPROD = {int(codprod)}"))


def one_shop_scenario(deadline):
    """A scenario on the server machine of one demo shop: its arguments, the work folder made anew,
    the install root, the environment of the tools and of the program, and the run."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--balcora", required=True)
    ap.add_argument("--admin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--display", help="a visible X server to run on (default: a private virtual one)")
    ap.add_argument("--deadline", type=int, default=deadline, help="seconds the whole run may take")
    args = ap.parse_args()

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    artifacts = os.path.join(work, "artifacts")
    root = os.path.join(work, "loja")
    env = dict(os.environ)
    if not env.get("FIREBIRD_LOCK"):
        env["FIREBIRD_LOCK"] = os.path.join(work, "firebird-lock")
        os.makedirs(env["FIREBIRD_LOCK"])
    env["LC_ALL"] = "C.UTF-8"
    program_env = {"BALCORA_HOME": root, "XDG_CONFIG_HOME": os.path.join(work, "config"),
                   "HOME": os.path.join(work, "home"), "FIREBIRD_LOCK": env["FIREBIRD_LOCK"], "LC_ALL": "C.UTF-8"}
    os.makedirs(program_env["HOME"])
    run = e2e.Run(artifacts, display=args.display, deadline_s=args.deadline)
    return args, run, root, env, program_env


def main():
    args, run, root, env, program_env = one_shop_scenario(deadline=300)
    today = datetime.date.today()

    with run:
        # ---------------------------------------------------------------- shop
        with run.step("demo shop and what it holds"):
            shop = Shop(args.admin, root, env)
            company = shop.server.query("select first 1 NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL "
                                        "from EMPRESA order by CODEMP")[0]
            day = today.isoformat()
            due_payables = cents_of(shop.server.value(
                f"select SUM(SLDDEV) from CAP where DTVENC <= '{day}'"))
            due_receivables = cents_of(shop.server.value(
                f"select SUM(SLDDEV) from CAR where DTVENC <= '{day}'"))
            low_stock = [r["CODBARRAS"] for r in shop.server.query(
                "select CODBARRAS from PRODUTO where QTDESTATU <= QTDESTMIN and MOSTRA_ESTQ_BAIXO = 'Sim' "
                "order by QTDESTATU, CODPROD")]
            check(low_stock, "the demo shop has no product below its minimum stock")
            last = shop.server.query(f"select VL_FECH, DT_FECH from AFCAIXA_ULT where NM_CAIXA = '{shop.register}' "
                                     "order by COD_AFCAIXA")[-1]
            last_closing = cents_of(last["VL_FECH"])
            last_closing_day = datetime.date.fromisoformat(last["DT_FECH"])
            register_no = shop.server.value(f"select NRCAD from CADCAIXAS where NM_CAIXA = '{shop.register}'")
            counter = int(shop.local.value("select NRVENDA from NRVENDA"))
            sale_number = f"{int(shop.machine)}{int(register_no)}{counter + 1}"
            # Three products sold by barcode: well stocked, sold by the unit.
            by_barcode = shop.product("UNIDMED = 'UN' and QTDESTATU >= 20 and CODBARRAS starting with '789'")[:3]
            check(len(by_barcode) == 3, "the demo shop lacks products to sell by barcode")
            weighed = shop.product(f"CODBARRAS = '{SCALE_CODE}'")[0]
            described = shop.product(f"NMPROD = '{DESCRIPTION_PRODUCT}'")[0]
            customer = shop.server.query("select first 1 CODCLI, NMCLI, LIMCRED, CREDUS, VL_PG_EM_COMPRAS from CLIENTE "
                                         "where LIMCRED = 0 or CREDREST >= 100 order by CODCLI")[0]
            card_operator = shop.server.query("select first 1 NMBANDEIRA, NR_DIAS from OPCARTAO "
                                              "where TPCARTAO = 'Crédito' order by CODOPCARTAO")[0]
            receipt_message = shop.server.value("select first 1 MSG from MSGCF order by NRCAD") or ""
            stock_before = {p["CODPROD"]: shop.stock(p["CODPROD"]) for p in by_barcode + [weighed, described]}

        # --------------------------------------------------------------- login
        app = run.launch([args.balcora], program_env)
        with run.step("login window", app):
            login = app.window(title_re=r"^Balcora \d+\.\d+\.\d+\.\d+$", timeout=60)
            app.find("label", name=long_date(today) + ".", within=login)
            user = app.find("text", name="Usuário:", within=login)
            app.activate(login)
            app.wait_focus(user)
        with run.step("cashier logs in", app):
            run.desktop.type(CASHIER)
            run.desktop.key("Return")
            app.wait_focus(app.find("password text", name="Senha:", within=login))
            run.desktop.type(CASHIER_PASSWORD)
            run.desktop.key("Return")
            app.wait_focus(app.find("push button", name="Entrar", within=login))
            run.desktop.key("Return")
            main_window = app.window(title=MAIN_TITLE)

        # ----------------------------------------------------------- reminders
        with run.step("reminders of due accounts and low stock", app):
            reminders = app.window(title="Lembrete")
            app.find("label", name=f"Lembrete Hoje: {long_date(today)}.", within=reminders)
            app.find("label", name=f"CONTAS A PAGAR: {money(due_payables, False)}", within=reminders)
            app.find("label", name=f"CONTAS A RECEBER: {money(due_receivables, False)}", within=reminders)
            app.find("label", name="PRODUTOS COM ESTOQUE BAIXO", within=reminders)
            app.find("check box", name="Não mostrar esta tela na inicialização", within=reminders)
            payables, receivables, products = (app.grid_rows(g) for g in app.find_all("table", within=reminders))
            check(any("ALUGUEL DA LOJA" in r and money(due_payables) in r for r in payables),
                  f"the payable due today is not listed: {payables}")
            check(any("COMPRA A PRAZO - PARCELA 2/3" in r for r in receivables),
                  f"the overdue receivable is not listed: {receivables}")
            check_equal([r[0] for r in products], low_stock, "products with low stock")
        with run.step("status bar after the login", app):
            for caption, value in (("Usuário:", CASHIER), ("Tipo:", "Usuário"), ("Sit. do Caixa:", "FECHADO"),
                                   ("Fech. do Caixa:", short_date(last_closing_day)), ("Instalação:", "Servidor"),
                                   ("Turno:", "")):
                check_equal(status_value(app, main_window, caption), value, f"status bar {caption}")
        with run.step("Esc closes the reminders", app):
            app.activate(reminders)
            run.desktop.key("Escape")
            app.gone(reminders, "the reminders")

        # ------------------------------------------------------- shift opening
        with run.step("shift opening screen (Ctrl+Alt+A)", app):
            app.activate(main_window)
            run.desktop.key("ctrl+alt+a")
            opening = app.window(title="Balcora", role="dialog")
            app.find("label", name="ABERTURA DO CAIXA", within=opening)
            fields = {n.name: n for n in app.find_all("text", within=opening)}
            check_equal(fields["Data da Abertura do Caixa:"].text, short_date(today), "opening date")
            check_equal(fields["Hora da Abertura do Caixa:"].text, "", "opening time before confirming")
            check_equal(fields["Último Fechamento:"].text, money(last_closing), "last closing")
            balance = fields["Saldo Inicial do Caixa:"]
            check_equal(balance.text, money(last_closing), "preset opening balance")
            app.activate(opening)
            app.wait_focus(balance)
        with run.step("opening balance confirmed", app):
            run.desktop.key("ctrl+a")
            run.desktop.type(OPENING_BALANCE)
            run.desktop.key("Return")
            app.wait_focus(app.find("push button", name="Confirmar", within=opening))
            run.desktop.key("Return")
            box, text = app.message_box("Informação")
            pattern = re.escape(plain_breaks(
                "Operação realizada com sucesso!\r\r==========DETALHES DA ABERTURA DO CAIXA==========\r\r"
                "Turno------------------: SHIFT\rData da Abertura-------: " + short_date(today)
                + "\rHora da Abertura-------: TIME\rSaldo Inicial--------------: R$ " + OPENING_BALANCE))
            pattern = pattern.replace("SHIFT", r"(\d+)").replace("TIME", r"(\d\d:\d\d:\d\d)")
            m = re.fullmatch(pattern, text)
            check(m is not None, f"the opening message reads {text!r}")
            shift, opening_time = m.group(1), m.group(2)
            app.activate(box)
            run.desktop.key("Return")
            app.gone(box, "the opening message")
        with run.step("opening report shown, then closed", app):
            report = app.window(title="RELATÓRIO DE ABERTURA DO CAIXA")
            app.activate(report)
            run.desktop.key("Escape")
            app.gone(report, "the opening report")
            app.gone(opening, "the opening screen")
        with run.step("status bar shows the open shift", app):
            wait_status(app, main_window, "Sit. do Caixa:", "ABERTO")
            wait_status(app, main_window, "Abert. do Caixa:", short_date(today))
            wait_status(app, main_window, "Turno:", shift)
        with run.step("a second opening is refused", app):
            app.activate(main_window)
            run.desktop.key("ctrl+alt+a")
            app.expect_message("Atenção", "A abertura do caixa já foi realizada!\r\rData da Abertura: "
                               + short_date(today) + "\rHora da Abertura: " + opening_time + "\rTurno: " + shift,
                               button="OK")

        # --------------------------------------------------------------- sale
        with run.step("sale screen (Ctrl+V)", app):
            app.activate(main_window)
            run.desktop.key("ctrl+v")
            sale = app.window(title=SALE_TITLE)
            app.find("label", name="*****CAIXA LIVRE*****", within=sale)
            app.find("label", name="(Esc) Sair", within=sale)
            app.find("label", name=f"Vendedor: {CASHIER}", within=sale)
            app.find("label", name="Hoje: " + long_date(today), within=sale)
            app.activate(sale)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
        with run.step("Iniciar Venda and the price table", app):
            run.desktop.key("Return")
            tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
            choice = app.find("list", within=tables)
            check_equal([(c.name, c.has_state(e2e.Atspi.StateType.SELECTED)) for c in choice.children()],
                        [("0 - Tabela I", True), ("1 - Tabela II", False), ("2 - Tabela III", False)],
                        "price tables offered")
            app.activate(tables)
            run.desktop.key("Return")
            app.gone(tables, "the price-table choice")
            app.activate(sale)
            app.find("label", name="*****VENDA EM ANDAMENTO*****", within=sale)
            app.find("label", name="Tabela I", within=sale)
            header_box, body_box = receipt_boxes(app, sale)
            header_lines = header_box.text.split("\n")
            check_equal(len(header_lines), 11, f"receipt header lines: {header_lines}")
            m = re.fullmatch(r"VENDA Nº: (\d+) (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)", header_lines[5])
            check(m is not None, f"receipt header line 6 reads {header_lines[5]!r}")
            check_equal(m.group(1), sale_number, "sale number (machine, register, counter)")
            rule = "-" * 42
            check_equal(header_lines, [
                company["NMFANT"],
                f"{company['ENDERECO']}, {company['NUMERO']}-{company['BAIRRO']}",
                receipt_tax_line(company),
                f"Tel.: {company['TEL']}",
                " " * 6 + "CUPOM NÃO FISCAL",
                header_lines[5],
                "CLIENTE: ",
                rule,
                "ITEM  CÓDIGO       DESCRIÇÃO",
                "       QTD.UN.VL UNI(R$) DESC VL ITEM(R$)",
                rule], "receipt header")
            check_equal(body_box.text, "", "receipt body before the first item")

        sold = []  # (product row, quantity in thousandths), in the order entered
        unit_discounts = {}  # CODPROD: item discount per unit, in cents

        def amounts(product, quantity_m):
            """Unit price, subtotal, discount and total of an item, in cents."""
            price = cents_of(product["VLVENDA"])
            subtotal = times_price(quantity_m, price)
            discount = times_price(quantity_m, unit_discounts.get(product["CODPROD"], 0))
            return price, subtotal, discount, subtotal - discount

        def sale_total():
            return sum(amounts(p, q)[3] for p, q in sold)

        def expect_item(product, quantity_m):
            rows = wait_rows(app, sale, len(sold))
            price, subtotal, discount, total = amounts(product, quantity_m)
            row = next(r for r in rows if r[0] == product["CODBARRAS"])
            check_equal(row, [product["CODBARRAS"], product["NMPROD"], qty(quantity_m), product["UNIDMED"],
                              money(price), money(subtotal), money(discount), money(total)],
                        f"grid row of {product['NMPROD']}")
            wait_label_after(app, sale, "DESCRIÇÃO DO ITEM", product["NMPROD"])
            wait_label_after(app, sale, "(=)Total da Venda", money(sale_total()))

        quantities = [1000, 3000, 1000]
        for product, quantity_m in zip(by_barcode, quantities):
            with run.step(f"barcode {product['CODBARRAS']} x {qty(quantity_m)}", app):
                check_equal(app.focused_field().role, "text", "the widget with the focus")
                entry = product["CODBARRAS"] if quantity_m == 1000 else f"{quantity_m // 1000}*{product['CODBARRAS']}"
                run.desktop.type(entry)
                run.desktop.key("Return")
                sold.append((product, quantity_m))
                expect_item(product, quantity_m)
            if len(sold) == 1:
                with run.step("an unknown code and an entry without quantity leave the sale as it was", app):
                    code_field = app.focused_field()
                    run.desktop.type("7890000000001")
                    run.desktop.key("Return")
                    wait_label_after(app, sale, "DESCRIÇÃO DO ITEM", "*****ITEM NÃO LOCALIZADO*****")
                    run.desktop.key("ctrl+a")
                    run.desktop.type("*" + product["CODBARRAS"])
                    run.desktop.key("Return")
                    explanation = ("\r\n\r\nPara inserir uma quantidade maior que 1 do mesmo\r\nitem, informe de acordo "
                                   "com a seguinte estrutura:\r\n\r\nQUANTIDADE*CÓDIGO DO PRODUTO\r\n\r\nEx.: 5*55946525")
                    app.expect_message("Erro", "Quantidade não informada!" + explanation
                                       + "\r\n\r\nPara inserir uma unidade do item, basta informar o código.")
                    app.activate(sale)
                    app.wait_focus(code_field)
                    run.desktop.key("ctrl+a")
                    run.desktop.key("BackSpace")
                    check_equal([r[0] for r in app.grid_rows(sale_grid(app, sale))], [product["CODBARRAS"]],
                                "items after the refused entries")
                    wait_label_after(app, sale, "(=)Total da Venda", money(sale_total()))

        with run.step("scale label (F3)", app):
            run.desktop.key("F3")
            scale = app.window(title="INFORME O CÓDIGO GERADO PELA BALANÇA")
            app.activate(scale)
            app.wait_focus(app.find("text", within=scale))
            label = ean13("2" + SCALE_CODE + "0" + f"{SCALE_LABEL_PRICE_CENTS:06d}")
            run.desktop.type(label)
            run.desktop.key("Return")
            app.gone(scale, "the scale-label entry")
            app.activate(sale)
            weight = SCALE_LABEL_PRICE_CENTS * 1000 // cents_of(weighed["VLVENDA"])
            sold.append((weighed, weight))
            expect_item(weighed, weight)

        with run.step("search by description (F2)", app):
            run.desktop.key("F2")
            modes = app.window(title="LOCALIZAÇÃO RÁPIDA DE ITEM")
            app.activate(modes)
            listing = app.find("list", within=modes)
            check_equal([c.name for c in listing.children()],
                        ["0 - Por Código de Barras", "1 - Por Código de Cadastro", "2 - Nome do Produto"],
                        "search modes")
            run.desktop.key("End")
            app.wait_for("the description mode to be chosen",
                         lambda: listing.children()[2].has_state(e2e.Atspi.StateType.SELECTED))
            run.desktop.key("Return")
            app.gone(modes, "the search-mode choice")
            app.activate(sale)
            app.find("label", name="Descrição do Produto", within=sale)
        with run.step(f"item by description {DESCRIPTION_PRODUCT!r} x 2", app):
            field = app.focused_field()
            run.desktop.type(DESCRIPTION_PRODUCT)
            run.desktop.key("Return")
            wait_label_after(app, sale, "DESCRIÇÃO DO ITEM", DESCRIPTION_PRODUCT)
            app.find("label", name="(F12) Cancelar Item", within=sale)
            quantity_field = app.focused_field()
            check(quantity_field.acc != field.acc, "the quantity field did not get the focus")
            check_equal(quantity_field.text, "1", "quantity proposed")
            run.desktop.key("ctrl+a")
            run.desktop.type("2")
            run.desktop.key("Return")
            # Enter in the quantity leads on to "Confirmar Item"; one more Enter confirms it.
            confirm = app.find("push button", name="Confirmar Item (Enter)", within=sale)
            app.wait_focus(confirm)
            run.desktop.key("Return")
            sold.append((described, 2000))
            expect_item(described, 2000)

        removed = sold[1]
        with run.step(f"remove {removed[0]['NMPROD']!r} (click its row, F4)", app):
            grid = sale_grid(app, sale)
            row = [r[0] for r in app.grid_rows(grid)].index(removed[0]["CODBARRAS"])
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, row, 1)))
            wait_label_after(app, sale, "DESCRIÇÃO DO ITEM", removed[0]["NMPROD"])
            run.desktop.key("F4")
            sold.remove(removed)
            rows = wait_rows(app, sale, len(sold))
            check_equal([r[0] for r in rows], [p["CODBARRAS"] for p, _ in sold], "items left")

        discounted, unit_discount = weighed, 50
        with run.step(f"item discount (F6) of {money(unit_discount)} a unit on {discounted['NMPROD']!r}", app):
            grid = sale_grid(app, sale)
            row = [r[0] for r in app.grid_rows(grid)].index(discounted["CODBARRAS"])
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, row, 1)))
            wait_label_after(app, sale, "DESCRIÇÃO DO ITEM", discounted["NMPROD"])
            run.desktop.key("F6")
            dialog = app.window(title="APLICAR DESCONTO")
            app.activate(dialog)
            operation, kind = app.find_all("combo box", within=dialog)[:2]
            check_equal((operation.name, operation.enabled), ("0 - Desconto", False), "operation of the sale screen")
            app.find("label", name="Tipo de Desconto", within=dialog)
            app.find("push button", name="Aplicar Desconto", within=dialog)
            app.wait_focus(kind)
            run.desktop.key("Down")
            app.wait_for("the discount in R$ to be chosen", lambda: kind.name == "0 - R$")
            run.desktop.key("Return")
            amount = app.focused_field()
            check_equal(amount.role, "text", "the widget after the discount type")
            run.desktop.key("ctrl+a")
            run.desktop.type(money(unit_discount))
            run.desktop.key("Return")
            apply = app.find("push button", name="Aplicar Desconto", within=dialog)
            if app.wait_for("the discount to be applied or wait for Aplicar",
                            lambda: "focus" if apply.focused else any(w.name == "Informação" for w in app.windows())
                            ) == "focus":
                run.desktop.key("Return")
            else:
                run.log("  the Enter in the amount applied the discount at once")
            app.expect_message("Informação", "Desconto Aplicado!")
            check(dialog.showing, "the discount dialog closed by itself")
            app.activate(dialog)
            run.desktop.key("Escape")
            app.gone(dialog, "the discount dialog")
            app.activate(sale)
            unit_discounts[discounted["CODPROD"]] = unit_discount
            quantity_m = dict((p["CODPROD"], q) for p, q in sold)[discounted["CODPROD"]]
            expect_item(discounted, quantity_m)
            _, subtotal, discount, total = amounts(discounted, quantity_m)
            percent = (discount * 20000 + subtotal) // (2 * subtotal)  # hundredths of a percent, rounded
            names = labels(app, sale)
            check_equal(names[names.index("(=)Total do Item") + 1:][:4],
                        [money(subtotal), f"{percent // 100},{percent % 100:02d}%", money(discount, False),
                         money(total)], "item panel: subtotal, discount %, discount, total")

        with run.step("receipt and totals of the sale", app):
            lines = []
            for n, (p, q) in enumerate(sold, start=1):
                lines += receipt_item(n, p["CODBARRAS"], p["NMPROD"], q, *amounts(p, q))
            total = sale_total()
            app.wait_text(receipt_boxes(app, sale)[1], "\n".join(lines), what="the receipt body")
            wait_label_after(app, sale, "(=)Total da Venda", money(total))
            check_equal(labels(app, sale)[labels(app, sale).index("(F2) Alterar campo de procura") - 2], "",
                        "message line during the sale")
            run.desktop.screenshot("sale-before-power-cut")

        # --------------------------------------------- the sale in the databases
        with run.step("program ends in the middle of the sale", app):
            run.end_program(app)
        with run.step("sale in progress, reservations and open shift in the databases"):
            tmp = shop.local.query("select NRVENDA, CODBARRAS, CODPROD, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_DESC, VL_TOT_DESC, "
                                   "VLTOTALCOBRADO, USUARIO, DTCAD, NRAFCAIXA, RESERVA_ESTQ, ID_RESERVA "
                                   "from VENDASTMP order by NRCAD")
            check_equal([(r["NRVENDA"], r["CODPROD"], thousandths_of(r["QTD"]), cents_of(r["VLPROD"]),
                          cents_of(r["VLSUBTOTAL"]), cents_of(r["VL_TOT_DESC"]), cents_of(r["VLTOTALCOBRADO"]),
                          cents_of(r["VL_UNIT_DESC"]), r["USUARIO"], r["DTCAD"], r["NRAFCAIXA"]) for r in tmp],
                        [(sale_number, p["CODPROD"], q, *amounts(p, q), unit_discounts.get(p["CODPROD"], 0), CASHIER,
                          today.isoformat(), shift) for p, q in sold],
                        "VENDASTMP rows")
            reservations = shop.server.query(f"select NRVENDA, ID_RESERVA, CODPROD, QTD from RESERVAS_ESTQ "
                                             f"where NRMAQ = {int(shop.machine)} order by ID_RESERVA")
            check_equal(sorted((r["NRVENDA"], r["ID_RESERVA"], r["CODPROD"], thousandths_of(r["QTD"]))
                               for r in reservations),
                        sorted((sale_number, r["ID_RESERVA"], r["CODPROD"], thousandths_of(r["QTD"]))
                               for r in tmp if r["RESERVA_ESTQ"] == "S"),
                        "stock reservations held on the server")
            check(all(r["RESERVA_ESTQ"] == "S" for r in tmp), f"stock not reserved on the server: {tmp}")
            for p, q in [(p, q) for p, q in sold] + [(removed[0], 0)]:
                check_equal(shop.stock(p["CODPROD"]), stock_before[p["CODPROD"]] - q,
                            f"stock of {p['NMPROD']}")
            open_shifts = shop.server.query("select COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT, "
                                            "DT_FECH, VL_FECH from AFCAIXA_TMP")
            check_equal(open_shifts, [{"COD_AFCAIXA": shift, "NM_CAIXA": shop.register, "DT_ABERT": today.isoformat(),
                                       "HR_ABERT": opening_time + ".0000", "LOGIN_ABERT": CASHIER,
                                       "VL_ABERT": OPENING_BALANCE.replace(",", "."), "DT_FECH": None,
                                       "VL_FECH": None}], "AFCAIXA_TMP")
            entries = shop.server.query(f"select TPLANC, VLLANC, TPDOC, NRDOC, DESCRLANC, USUARIO, NM_CADCAIXAS "
                                        f"from CAIXA where NRAFCAIXA = {int(shift)}")
            check_equal(entries, [{"TPLANC": "Entrada", "VLLANC": OPENING_BALANCE.replace(",", "."),
                                   "TPDOC": "Abertura do Caixa", "NRDOC": shift, "DESCRLANC": "SALDO INICIAL",
                                   "USUARIO": CASHIER, "NM_CADCAIXAS": shop.register}],
                        "cash entries of the shift")
            check_equal(shop.server.value(f"select count(*) from VENDAS where NRVENDA = {int(sale_number)}"), "0",
                        "rows in VENDAS of the unfinished sale")

        # ------------------------------------------------- the sale resumed
        app = run.launch([args.balcora], program_env, log_name="balcora-2.log")
        with run.step("program started again, cashier logs in", app):
            main_window = app.log_in(CASHIER, CASHIER_PASSWORD)
            wait_status(app, main_window, "Sit. do Caixa:", "ABERTO")
            wait_status(app, main_window, "Turno:", shift)
        with run.step("the sale screen resumes the unfinished sale", app):
            app.activate(main_window)
            run.desktop.key("ctrl+v")
            app.expect_message("Atenção", "Foram verificadas vendas não finalizadas!")
            sale = app.window(title=SALE_TITLE)
            app.find("label", name="*****VENDA EM ANDAMENTO*****", within=sale)
            app.find("label", name="(Alt + F4) Sair", within=sale)
            rows = wait_rows(app, sale, len(sold))
            check_equal([r[0] for r in rows], [p["CODBARRAS"] for p, _ in sold], "items of the resumed sale")
            app.wait_text(receipt_boxes(app, sale)[1], "\n".join(lines), what="the resumed receipt body")
            wait_label_after(app, sale, "(=)Total da Venda", money(total))
            check(app.find("push button", name="Finalizar Venda (F7)", within=sale).enabled,
                  "Finalizar Venda is not enabled on the resumed sale")

        # ------------------------------------------- first sale paid in cash
        rule = "-" * 42
        tendered = (total // 5000 + 1) * 5000
        change = tendered - total
        with run.step("F7 opens the finishing with the provisional totals", app):
            run.desktop.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            provisional = [rule, "Sub Total.................:" + money(total).rjust(15),
                           "Desconto..................:" + "0,00".rjust(15),
                           "Total.....................:" + money(total).rjust(15)]
            app.wait_text(receipt_boxes(app, sale)[1], "\n".join(lines + provisional),
                          what="the receipt with the provisional totals")
            app.find("label", name="FINALIZAÇÃO DE VENDA", within=fin)
            boxes = [n.text for n in app.find_all("text", within=fin)]
            subtotal_sum = sum(amounts(p, q)[1] for p, q in sold)
            check_equal(boxes[:5], [sale_number, money(subtotal_sum), "0,00", "0,00", money(total)],
                        "sale number, subtotal, discount % and R$, total to pay")
            app.activate(fin)
            app.wait_focus(app.find_all("text", within=fin)[5])  # the customer code
        with run.step("Enter walks from the customer to the discount in R$", app):
            boxes = app.find_all("text", within=fin)
            run.desktop.key("Return")
            app.wait_focus(boxes[6])  # the customer name
            run.desktop.key("Return")
            app.wait_focus(boxes[2])  # the discount %
            run.desktop.key("Return")
            app.wait_focus(boxes[3])  # the discount in R$
            run.desktop.key("Return")
            app.wait_focus(app.find("combo box", within=fin))  # the payment kind
        with run.step("payment kind 0 - Dinheiro", app):
            kinds = app.find("combo box", within=fin)
            choose(app, kinds, "0 - Dinheiro")
            cash_part = app.find("text", name="À Vista.........", within=fin)
            app.wait_for("the cash part to be the total", lambda: cash_part.text == money(total))
            check_equal([n.name for n in app.find_all("text", within=fin)
                         if n.name in ("A Prazo.........", "Cartão..........") and n.enabled], [],
                        "credit and card parts enabled for cash")
        with run.step(f"tendered {money(tendered)}, change {money(change)}", app):
            given = app.find("text", name="Dinheiro........:", within=fin)
            app.click(given)
            app.wait_focus(given)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(tendered, False))
            app.wait_for("the change", lambda: app.find("text", name="Troco...........:", within=fin).text
                         == money(change))
            run.desktop.key("Return")
            app.wait_focus(app.find("push button", name="Ok", within=fin))
        with run.step("Ok, the confirmation question, Venda finalizada", app):
            run.desktop.key("Return")
            app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                               "\r\nDeseja prosseguir?", button="Sim")
            app.expect_message("Informação", "Venda finalizada")
            app.activate(fin)
            app.wait_focus(app.find("push button", name="Imprimir", within=fin))
            check(not app.find("push button", name="Ok", within=fin).enabled, "Ok still enabled after the sale")
            payment_lines = ["", "Dinheiro..................:" + money(tendered).rjust(15),
                             "Troco.....................:" + money(change).rjust(15)]
            app.wait_text(receipt_boxes(app, sale)[1], "\n".join(lines + provisional + payment_lines),
                          what="the receipt with the payment lines")
            header_lines = receipt_boxes(app, sale)[0].text.split("\n")
            check_equal(header_lines[6], "CLIENTE: -", "receipt customer line of a cash sale without customer")
        receipt_pdf = os.path.join(root, "tmp", f"Cupom-{sale_number}.pdf")
        with run.step("Imprimir: no printer, the receipt goes to a PDF", app):
            run.desktop.key("Return")
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n" + receipt_pdf)
            receipt_text = header_lines + lines + provisional + payment_lines + [rule, receipt_message]
            check_equal(pdf_lines(receipt_pdf), words_lines(receipt_text),
                        "the receipt printed to the PDF")
            app.activate(fin)
            app.wait_focus(app.find("push button", name="Encerrar", within=fin))
        with run.step("Encerrar: Venda encerrada!, the sale screen is free again", app):
            run.desktop.key("Return")
            app.expect_message("Informação", "Venda encerrada!")
            app.gone(fin, "the finishing screen")
            app.activate(sale)
            app.find("label", name="*****CAIXA LIVRE*****", within=sale)
            app.find("label", name="(Esc) Sair", within=sale)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
            check_equal([b.text for b in receipt_boxes(app, sale)], ["", ""], "receipt boxes after the sale")
            check(not os.path.exists(os.path.join(root, "nrVenda.ini")), "the sale-in-progress file is left")
        first_sale = {"number": sale_number, "items": list(sold), "total": total, "header": header_lines,
                      "receipt": receipt_text}

        # ------------- second sale: cash, credit in 3 instalments and card (kind 3)
        second_number = f"{int(shop.machine)}{int(register_no)}{counter + 2}"
        product = by_barcode[0]
        units = 7000 // cents_of(product["VLVENDA"]) + 1
        sold = [(product, units * 1000)]
        check(product["CODPROD"] not in unit_discounts, "the second sale's product carries the first one's discount")
        second_total = sale_total()
        credit_part = card_part = 3000  # three instalments of 10,00; the card in one
        second_cash = second_total - credit_part - card_part
        second_tendered = (second_cash // 1000 + 1) * 1000
        with run.step(f"second sale: {units}*{product['CODBARRAS']}", app):
            run.desktop.key("Return")
            tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
            app.activate(tables)
            run.desktop.key("Return")
            app.gone(tables, "the price-table choice")
            app.activate(sale)
            app.find("label", name="*****VENDA EM ANDAMENTO*****", within=sale)
            check_equal(receipt_boxes(app, sale)[0].text.split("\n")[5].split(" ")[2], second_number,
                        "number of the second sale")
            code_field = app.focused_field()
            check_equal(code_field.role, "text", "the widget with the focus")
            run.desktop.type(f"{units}*{product['CODBARRAS']}")
            run.desktop.key("Return")
            expect_item(product, units * 1000)
            # The Enter that posted the item presses no button of the screen as well.
            app.wait_focus(code_field)
            check(not any(w.name == "LOCALIZAR PRODUTO" for w in app.windows()), "the product search opened")
        with run.step(f"F7, customer {customer['CODCLI']} and payment kind 3", app):
            run.desktop.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            app.activate(fin)
            code = app.find_all("text", within=fin)[5]
            app.wait_focus(code)
            run.desktop.type(customer["CODCLI"])
            run.desktop.key("Return")
            name = app.find_all("text", within=fin)[6]
            app.wait_for("the customer's name", lambda: name.text == customer["NMCLI"])
            choose(app, app.find("combo box", within=fin), "3 - Dinheiro, A Prazo, Cartão")
        with run.step(f"cash part {money(second_cash)}: credit and card {money(credit_part)} each", app):
            cash_box = app.find("text", name="À Vista.........", within=fin)
            app.click(cash_box)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(second_cash, False))
            given = app.find("text", name="Dinheiro........:", within=fin)
            app.click(given)
            app.wait_for("credit and card parts", lambda: [app.find("text", name=n, within=fin).text for n in
                                                           ("A Prazo.........", "Cartão..........")]
                         == [money(credit_part), money(card_part)])
            run.desktop.key("ctrl+a")
            run.desktop.type(money(second_tendered, False))
            run.desktop.key("Return")
            app.wait_for("the change", lambda: app.find("text", name="Troco...........:", within=fin).text
                         == money(second_tendered - second_cash))
            app.wait_focus(app.find("push button", name="Ok", within=fin))
            run.desktop.key("Return")
            app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                               "\r\nDeseja prosseguir?", button="Sim")
        first_due = today + datetime.timedelta(days=30)
        credit_dues = [first_due + datetime.timedelta(days=30 * k) for k in range(3)]
        with run.step("PAGAMENTO A PRAZO: 3 instalments", app):
            plan = app.window(title="PAGAMENTO A PRAZO")
            app.activate(plan)
            boxes = app.find_all("text", within=plan)
            check_equal([b.text for b in boxes[:2]], [customer["CODCLI"], customer["NMCLI"]], "customer of the plan")
            count = [b for b in boxes if b.text == "1"][-1]  # after the customer code
            app.click(count)
            run.desktop.key("ctrl+a")
            run.desktop.type("3")
            run.desktop.key("Return")
            app.wait_for("the instalment value", lambda: any(b.text == money(credit_part // 3) for b in boxes))
            due = next(b for b in app.find_all("text", within=plan) if b.text == "" and b.enabled)
            app.click(due)
            run.desktop.type(short_date(first_due))
            app.press_button("Gerar Parcelas", within=plan)
            app.expect_message("Informação", "Parcelamento efetuado com sucesso!")
            check_equal(app.grid_rows(app.find("table", within=plan)),
                        [[str(k + 1), short_date(d), money(credit_part // 3)] for k, d in enumerate(credit_dues)],
                        "instalments generated")
            app.activate(plan)
            app.press_button("Ok", within=plan)
            app.press_button("Encerrar", within=plan)
            app.gone(plan, "the credit plan")
        card_due = today + datetime.timedelta(days=int(card_operator["NR_DIAS"]))
        with run.step(f"PAGAMENTO CARTÃO: {card_operator['NMBANDEIRA']} in one instalment", app):
            card = app.window(title="PAGAMENTO CARTÃO")
            app.activate(card)
            bandeira = field_after(card, "Bandeira")
            app.click(bandeira)
            app.wait_focus(bandeira)
            run.desktop.type(card_operator["NMBANDEIRA"][:4])
            run.desktop.key("Return")
            app.wait_for("the card operator", lambda: bandeira.text == card_operator["NMBANDEIRA"])
            app.wait_for("the first due date", lambda: any(b.text == short_date(card_due)
                                                            for b in app.find_all("text", within=card)))
            app.press_button("Gerar Parcelas", within=card)
            app.expect_message("Informação", "Parcelamento efetuado com sucesso!")
            check_equal(app.grid_rows(app.find("table", within=card)), [["1", short_date(card_due), money(card_part)]],
                        "card instalment")
            app.activate(card)
            app.press_button("Ok", within=card)
            app.press_button("Encerrar", within=card)
            app.gone(card, "the card plan")
        with run.step("what the plans booked, the receipt's payment lines, Imprimir, Encerrar", app):
            app.expect_message("Informação", "Conta a receber cadastrada com sucesso!")
            app.expect_message("Informação", "Parcelamento finalizado")
            body = receipt_boxes(app, sale)[1].text.split("\n")
            block = [rule, "FORMA DE PAGAMENTO", rule, "A Vista...................:" + money(second_cash).rjust(15), "",
                     "Dinheiro..................:" + money(second_tendered).rjust(15),
                     "Troco.....................:" + money(second_tendered - second_cash).rjust(15), rule]
            at = body.index("FORMA DE PAGAMENTO") - 1 if "FORMA DE PAGAMENTO" in body else -1
            check_equal(body[at:at + len(block)], block, "payment lines of the second sale")
            for line in (["Forma de Pagamento: À Prazo", "Parcelas: 3", f"Valor da Parcela: {money(credit_part // 3)}",
                          "Forma de Pgto: Cartão", "Parcelas: 1", f"Valor da Parcela: {money(card_part)}"]
                         + [f"{k + 1}º Vencimento.................: {short_date(d)}" for k, d in enumerate(credit_dues)]
                         + [f"1º Vencimento.................: {short_date(card_due)}"]):
                check(line in body, f"receipt line {line!r} missing in {body}")
            check_equal(receipt_boxes(app, sale)[0].text.split("\n")[6],
                        f"CLIENTE: {customer['CODCLI']}-{customer['NMCLI']}", "receipt customer line")
            app.activate(fin)
            app.press_button("Imprimir", within=fin)
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n"
                               + os.path.join(root, "tmp", f"Cupom-{second_number}.pdf"))
            app.activate(fin)
            app.press_button("Encerrar", within=fin)
            app.expect_message("Informação", "Venda encerrada!")
            app.gone(fin, "the finishing screen")
            app.activate(sale)
            app.find("label", name="*****CAIXA LIVRE*****", within=sale)
        second_sale = {"number": second_number, "items": list(sold), "total": second_total}
        with run.step("Esc leaves the free sale screen", app):
            run.desktop.key("Escape")
            app.gone(sale, "the sale screen")

        # ------------------------------------------- reprint of the first receipt
        with run.step("reprint screen (Relatórios > 2ª Via de Cupom Não Fiscal)", app):
            app.activate(main_window)
            app.click(app.find("menu item", name="Relatórios", within=main_window))
            app.click(app.find("menu item", name="2ª Via de Cupom Não Fiscal", within=main_window))
            reprint = app.window(title="2ª VIA DE CUPOM NÃO FISCAL")
            app.activate(reprint)
            choose(app, app.find("combo box", within=reprint), "0-Nº da Venda")
            value = next(n for n in app.find_all("text", within=reprint) if n.name != "" or True)
            app.click(value)
            app.wait_focus(value)
            run.desktop.type(first_sale["number"])
            app.press_button("Localizar", within=reprint)
            app.find("label", name=f"{len(first_sale['items'])} registro(s) localizado(s).", within=reprint)
        with run.step("Cupom: the second copy built from the sale", app):
            app.press_button("Cupom", within=reprint)
            preview = app.find_all("text", within=reprint)[-1]
            app.wait_for("the preview", lambda: preview.text != "")
            got = preview.text.split("\n")
            m = re.fullmatch(r"VENDA Nº: (\d+) (\d\d/\d\d/\d{4}) (\d\d:\d\d:\d\d)", got[6] if len(got) > 6 else "")
            check(m is not None and m.group(1) == first_sale["number"] and m.group(2) == short_date(today),
                  f"sale line of the second copy: {got[6:7]}")
            # The receipt as it was printed, marked as the second copy under its title.
            second_copy = first_sale["receipt"][:5] + [" " * 17 + "2a Via"] + first_sale["receipt"][5:]
            check_equal(got, second_copy, "the second copy of the first receipt")
        with run.step("Imprimir the second copy, Fechar", app):
            app.press_button("Imprimir", within=reprint)
            # The copy gets a file of its own; the original stays as printed.
            copy_pdf = receipt_pdf.replace(".pdf", "-2aVia.pdf")
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n" + copy_pdf)
            check_equal(pdf_lines(copy_pdf), words_lines(second_copy), "the second copy printed to the PDF")
            check(os.path.exists(receipt_pdf), "the original receipt's PDF is gone")
            app.press_button("Fechar", within=reprint)
            app.gone(reprint, "the reprint screen")

        # ------------------ the customer pays the first credit instalment at the till
        instalment = credit_part // 3
        account_cash = 2000
        receipt_time = re.compile(r"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d")
        with run.step("accounts settlement (Alt+R): Localizar the second sale's accounts", app):
            app.activate(main_window)
            run.desktop.key("alt+r")
            settlement = app.window(title="FECHAMENTO DE CONTAS A RECEBER")
            app.activate(settlement)
            app.press_button("Localizar", within=settlement)
            finder = app.window(title="LOCALIZAR CONTAS A RECEBER")
            app.activate(finder)
            choose(app, app.find_all("combo box", within=finder)[0], "3-Nº do Documento")
            value = field_after(finder, "Valor de Pesquisa:")
            app.click(value)
            app.wait_focus(value)
            run.desktop.type(second_sale["number"])
            app.press_button("Localizar", within=finder)
            app.find("label", name="4 registro(s) localizado(s).", within=finder)
            app.press_button("Selecionar", within=finder)
            app.gone(finder, "the accounts search")
        with run.step("the sale's instalments listed; Receber Pgto on the first", app):
            app.activate(settlement)
            grid = app.find("table", within=settlement)
            rows = app.wait_for("the sale's four accounts", lambda: (lambda r: r if len(r) == 4 else None)(
                app.grid_rows(grid)))
            check(all(second_sale["number"] in r for r in rows), f"accounts listed: {rows}")
            first = next(i for i, r in enumerate(rows) if "VENDA CREDIÁRIO" in r and r[r.index("VENDA CREDIÁRIO") + 1] == "1")
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, first, 1)))
            app.press_button("Receber Pgto", within=settlement)
            pay = app.wait_for("the payment dialog", lambda: next(
                (w for w in app.windows() if w.name == "FECHAMENTO DE CONTAS A RECEBER"
                 and any(n.name == "Saldo Devedor (R$):" for n in app.find_all("label", within=w))), None))
            app.activate(pay)
            account_code = field_after(pay, "Cód. da Conta:").text
            check_equal([field_after(pay, c).text for c in ("Saldo Devedor (R$):", "Valor a Pagar (R$):")],
                        [money(instalment), money(instalment)], "balance and amount to pay")
        with run.step(f"paid in cash: {money(account_cash)} given, change {money(account_cash - instalment)}", app):
            given = field_after(pay, "Dinheiro (R$):")
            app.click(given)
            app.wait_focus(given)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(account_cash, False))
            app.wait_for("the change", lambda: field_after(pay, "Troco (R$):").text == money(account_cash - instalment))
            app.press_button("Ok", within=pay)
            app.expect_message("Informação", "Pagamento efetuado com sucesso!")
        settlement_pdf = os.path.join(root, "tmp", "ComprovanteQuitacao.pdf")
        with run.step("the settlement receipt, with no printer, goes to a PDF", app):
            app.expect_message("Informação", "Comprovante de quitação salvo em:\r\n" + settlement_pdf)
            rule = "-" * 42
            paid = money(instalment)
            expected = ["COMPROVANTE DE QUITAÇÃO", "TOTAL/PARCIAL DE DÉBITOS", rule,
                        f"CÓDIGO DO CLIENTE: {customer['CODCLI']}", f"NOME DO CLIENTE: {customer['NMCLI']}", rule,
                        f"CÓDIGO DA CONTA {account_code}", "HISTÓRICO VENDA CREDIÁRIO",
                        f"DOCUMENTO Nº da Venda {second_sale['number']}", "PARCELA 1 / 3", "VALOR COBRADO " + paid,
                        "TOTAL PAGO " + paid, "SALDO DEVEDOR 0,00", "SITUAÇÃO DA CONTA FECHADA",
                        "VENCIMENTO " + short_date(credit_dues[0]), "PAGO EM " + short_date(today), "LCTO DO CAIXA",
                        "TRAIL", rule, "SOMA DOS VALORES COBRADOS " + paid, "SOMA DOS VALORES PAGOS " + paid,
                        "SOMA DOS SALDOS DEVEDORES 0,00", rule, "PRINTED AT"]
            got = pdf_lines(settlement_pdf)
            # The cash entry's code and the time are checked against the databases at the end of the day.
            trail_at, time_at = expected.index("TRAIL"), expected.index("PRINTED AT")
            settlement_trail = got[trail_at] if len(got) == len(expected) else ""
            check(re.fullmatch(r"CX\d+", settlement_trail) and receipt_time.fullmatch(got[time_at]),
                  f"the receipt's trail and time lines read {got[trail_at:trail_at + 1]}, {got[time_at:]}")
            expected[trail_at], expected[time_at] = settlement_trail, got[time_at]
            check_equal(got, words_lines(expected), "the settlement receipt printed to the PDF")
        with run.step("the instalment shows paid; Esc leaves the settlement", app):
            app.activate(settlement)
            app.wait_for("the paid instalment", lambda: any("FECHADA" in r for r in app.grid_rows(grid)))
            run.desktop.key("Escape")
            app.gone(settlement, "the settlement screen")
        received = instalment

        # ---------------------------------------------------- a cash exit
        exit_amount, exit_history = 1550, "COMPRA DE SACOLAS"
        with run.step("cash entries screen (Ctrl+Alt+C)", app):
            app.activate(main_window)
            run.desktop.key("ctrl+alt+c")
            entries = app.window(title="LANÇAMENTOS DO CAIXA")
            app.activate(entries)
            app.press_button("Inserir", within=entries)
        with run.step(f"cash exit of {money(exit_amount)} saved", app):
            # Enter walks the fields; the lists are chosen with the arrow keys.
            app.wait_focus(app.find("combo box", name="Tipo de Lançamento:", within=entries))
            run.desktop.key("Down", "Down", "Return")
            app.wait_focus(app.find("text", name="Valor do Lançamento:", within=entries))
            run.desktop.type(money(exit_amount, False))
            run.desktop.key("Return")
            app.wait_focus(app.find("text", name="Histórico:", within=entries))
            run.desktop.type(exit_history.lower())
            run.desktop.key("Return")
            app.wait_focus(app.find("combo box", name="Tipo de Documento:", within=entries))
            run.desktop.key("End", "Return")
            app.wait_focus(app.find("text", name="Número do Documento:", within=entries))
            run.desktop.type("1")
            app.press_button("Salvar", within=entries)
            app.expect_message("Informação", "Cadastro efetuado com sucesso!")
            app.activate(entries)
        with run.step("the shift balance", app):
            # The collapsible box is a check box as wide as the box: its tick is at the top left.
            ext = e2e.Atspi.Component.get_extents(app.find("check box", name="SALDO", within=entries).acc,
                                                  e2e.Atspi.CoordType.SCREEN)
            app.desktop.click(ext.x + 8, ext.y + 8, app.display)
            first_cash = first_sale["total"] + second_cash + received
            app.find("label", name="SALDO INICIAL", within=entries)
            wait_label_after(app, entries, "SALDO INICIAL", OPENING_BALANCE)
            check_equal([label_after(app, entries, c) for c in ("CAIXA", "(+) ENTRADAS", "(-) SAÍDAS",
                                                                 "(=) SALDO ATUAL")],
                        [shop.register, money(first_cash), money(exit_amount),
                         money(cents_of(OPENING_BALANCE.replace(",", ".")) + first_cash - exit_amount)],
                        "the shift balance")
            run.desktop.key("Escape")
            app.gone(entries, "the cash entries screen")

        # ------------------------------------------------------------ closing
        opening_cents = cents_of(OPENING_BALANCE.replace(",", "."))
        cash_sales = first_sale["total"]
        entries_in = first_sale["total"] + second_cash + received
        exits_out = exit_amount
        registered = credit_part + card_part  # receivables written in the shift

        def r19(cents):
            return money(cents).rjust(19)
        closing_balance = opening_cents + entries_in - exits_out
        dashes = "   " + "-" * 39
        sub_rule = " " * 27 + "-" * 15
        expected_report = [
            company["NMFANT"], f"{company['ENDERECO']}, {company['NUMERO']}-{company['BAIRRO']}",
            f"CNPJ: {company['CNPJ']}  I.E: {company['IE']}",
            "            FECHAMENTO DO CAIXA           ", "=" * 42,
            f"TURNO: {shift} CAIXA: {shop.register}", "=================ABERTURA=================",
            f"DATA ABERTURA........: {short_date(today)} {opening_time}",
            "SALDO INICIAL........: " + r19(opening_cents), f"USUARIO: {CASHIER}",
            "================MOVIMENTOS================", "1. VENDAS",
            "   Vendas Dinheiro...: " + r19(cash_sales), "   Vendas a Prazo....: " + r19(0),
            "   Vendas Cartão.....: " + r19(0), "   Vendas PIX........: " + r19(0), sub_rule, "   Total em Vendas...: " + r19(cash_sales), dashes,
            "2. LANÇAMENTOS DO CAIXA", "   Entradas..........: " + r19(entries_in),
            "   Saídas............: " + r19(exits_out), sub_rule,
            "   Saldo.............: " + r19(entries_in - exits_out), dashes,
            "3. CONTAS RECEBIDAS", "   Total.............: " + r19(received), dashes,
            "4. CONTAS PAGAS", "   Total.............: " + r19(0), dashes,
            "5. CONTAS A RECEBER CADASTRADAS NO TURNO", "   Total cadastrado..: " + r19(registered),
            "   Acrescimos........: " + r19(0), "   Descontos.........: " + r19(0), sub_rule,
            "   Total a receber...: " + r19(registered), dashes,
            "6. CONTAS A PAGAR CADASTRADAS NO TURNO", "   Total cadastrado..: " + r19(0),
            "   Acrescimos........: " + r19(0), "   Descontos.........: " + r19(0), sub_rule,
            "   Total a pagar.....: " + r19(0), dashes,
            "7. CHEQUES RECEBIDOS CADASTRADOS", "   Total.............: " + r19(0),
            "================FECHAMENTO================", "CLOSING TIME",
            "SALDO FINAL DO CAIXA.: " + r19(closing_balance), f"USUARIO: {CASHIER}",
            "================FATURAMENTO===============",
            "DINHEIRO.............: " + r19(entries_in - exits_out),
            "TOTAL................: " + r19(entries_in - exits_out + registered), "=" * 42, "",
            "       _____________________________      ", "       Ass. do Resp. pelo Fechamento      "]

        def check_report(text, what):
            got = text.replace("\r", "").split("\n")
            while got and got[-1] == "":
                got.pop()
            at = expected_report.index("CLOSING TIME")
            m = re.fullmatch(r"DATA FECHAMENTO\.{6}: (\d\d/\d\d/\d{4}) (\d\d:\d\d:\d\d)",
                             got[at] if len(got) > at else "")
            check(m is not None and m.group(1) == short_date(today), f"closing date line of {what}: {got[at:at + 1]}")
            check_equal(got, expected_report[:at] + [got[at]] + expected_report[at + 1:], what)
            return m.group(2)

        with run.step("closing screen (Ctrl+Alt+F), Prévia", app):
            app.activate(main_window)
            run.desktop.key("ctrl+alt+f")
            closing = app.window(title="Fechamento do Caixa aberto em: " + short_date(today))
            app.find("label", name="FECHAMENTO DO CAIXA", within=closing)
            app.find("label", name='Obs.: O fechamento do caixa só será efetivado ao clicar no botão "Finalizar"',
                     within=closing)
            check(not app.find("push button", name="Finalizar", within=closing).enabled, "Finalizar before the preview")
            app.activate(closing)
            app.press_button("Prévia", within=closing)
            app.find("label", name="Concluído.", within=closing)
            pane = app.find("text", within=closing)
            preview_text = app.wait_for("the closing preview", lambda: pane.text or None)
            check_report(preview_text, "the closing preview")
            check(not app.find("push button", name="Prévia", within=closing).enabled, "Prévia after the preview")
        with run.step("Finalizar: Caixa finalizado com sucesso!", app):
            app.press_button("Finalizar", within=closing)
            app.expect_message("Informação", "Caixa finalizado com sucesso!")
            closing_time = check_report(pane.text, "the closing report")
            check_equal([b.enabled for b in (app.find("push button", name=n, within=closing)
                                              for n in ("Finalizar", "Cancelar", "Imprimir"))],
                        [False, False, True], "Finalizar, Cancelar, Imprimir enabled after finishing")
            for caption, value in (("Sit. do Caixa:", "FECHADO"), ("Fech. do Caixa:", short_date(today)),
                                   ("Turno:", "")):
                wait_status(app, main_window, caption, value)
        closing_pdf = os.path.join(root, "tmp", "FechamentoCaixa.pdf")
        with run.step("Imprimir: the closing report goes to a PDF", app):
            app.activate(closing)
            app.press_button("Imprimir", within=closing)
            app.expect_message("Informação", "Relatório de fechamento do caixa salvo em:\r\n" + closing_pdf)
            app.gone(closing, "the closing screen")
            report_lines = [closing_line if l == "CLOSING TIME" else l for l in expected_report
                            for closing_line in [f"DATA FECHAMENTO......: {short_date(today)} {closing_time}"]]
            check_equal(pdf_lines(closing_pdf), words_lines(report_lines), "the closing report printed to the PDF")
        run.end_program(app)

        # ------------------------------------------------ the day in the databases
        with run.step("the day in the databases"):
            sales = {first_sale["number"]: (first_sale, "Dinheiro", first_sale["total"], 0, 0),
                     second_sale["number"]: (second_sale, "Dinheiro, À Prazo, Cartão", second_cash, credit_part,
                                             card_part)}
            rows = shop.server.query("select NRVENDA, CODPROD, QTD, VLPROD, VLSUBTOTAL, VL_TOT_DESC, VLTOTALCOBRADO, "
                                     "TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, NRAFCAIXA, USUARIO from VENDAS "
                                     f"where NRAFCAIXA = {int(shift)} order by NRCAD")
            check_equal([(r["NRVENDA"], r["CODPROD"], thousandths_of(r["QTD"]), cents_of(r["VLPROD"]),
                          cents_of(r["VLSUBTOTAL"]), cents_of(r["VL_TOT_DESC"]), cents_of(r["VLTOTALCOBRADO"]),
                          r["TPPGTO"], cents_of(r["VLPGDIN"]), cents_of(r["VLPGCREDIARIO"] or "0"),
                          cents_of(r["VLPGCARTAO"] or "0"), r["USUARIO"]) for r in rows],
                        [(n, p["CODPROD"], q, *amounts(p, q), kind, cash, credit, card, CASHIER)
                         for n, (sale_, kind, cash, credit, card) in sales.items() for p, q in sale_["items"]],
                        "VENDAS rows of the shift (each sale once)")
            check_equal(shop.local.value("select count(*) from VENDASTMP"), "0", "items left in VENDASTMP")
            check_equal(shop.server.value(f"select count(*) from RESERVAS_ESTQ where NRMAQ = {int(shop.machine)}"),
                        "0", "stock reservations left")
            sold_qty = {}
            for sale_, *_ in sales.values():
                for p, q in sale_["items"]:
                    sold_qty[p["CODPROD"]] = sold_qty.get(p["CODPROD"], 0) + q
            for codprod, before in stock_before.items():
                check_equal(shop.stock(codprod), before - sold_qty.get(codprod, 0), f"stock of product {codprod}")
            cash_rows = shop.server.query("select CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, USUARIO, NM_CADCAIXAS "
                                          f"from CAIXA where NRAFCAIXA = {int(shift)} order by CODLANC")
            check_equal([(r["TPLANC"], cents_of(r["VLLANC"]), r["DESCRLANC"], r["TPDOC"], r["NRDOC"]) for r in cash_rows],
                        [("Entrada", opening_cents, "SALDO INICIAL", "Abertura do Caixa", shift),
                         ("Entrada", first_sale["total"], "VENDA A VISTA", "Nº da Venda", first_sale["number"]),
                         ("Entrada", second_cash, "VENDA A VISTA", "Nº da Venda", second_sale["number"]),
                         ("Entrada", received, "RECEBIMENTO DE CONTA", "Nº da Conta", account_code),
                         ("Saída", exit_amount, exit_history, "Outros", "1")],
                        "cash entries of the shift")
            check_equal(settlement_trail, f"CX{cash_rows[3]['CODLANC']}", "the settlement trail on the receipt")
            check_equal(shop.server.value(f"select CODLANCCAIXA from CAR where CODCAR = {int(account_code)}"),
                        settlement_trail, "the settlement trail of the paid instalment")
            receivables = shop.server.query("select DESCRCAR, NRDOC, NRPARC, QTDPARC, VLCAR, VLPG, SLDDEV, SITCAR, "
                                            "DTVENC, DTPGTO, CODCLI, NMCLI, PARCELADO from CAR "
                                            f"where NRAFCAIXA = {int(shift)} order by CODCAR")
            check_equal([(r["DESCRCAR"], r["NRDOC"], r["NRPARC"], r["QTDPARC"], cents_of(r["VLCAR"]),
                          cents_of(r["VLPG"] or "0"), cents_of(r["SLDDEV"]), r["SITCAR"], r["DTVENC"], r["DTPGTO"],
                          r["CODCLI"], r["NMCLI"], r["PARCELADO"]) for r in receivables],
                        [("VENDA CREDIÁRIO", second_sale["number"], str(k + 1), "3", instalment,
                          received if k == 0 else 0, 0 if k == 0 else instalment, "FECHADA" if k == 0 else "ABERTA",
                          d.isoformat(), today.isoformat() if k == 0 else None, customer["CODCLI"], customer["NMCLI"],
                          "Sim") for k, d in enumerate(credit_dues)]
                        + [("VENDA CARTÃO", second_sale["number"], "1", "1", card_part, 0, card_part, "ABERTA",
                            card_due.isoformat(), None, customer["CODCLI"], customer["NMCLI"], "Não")],
                        "receivables of the shift (the first instalment paid)")
            # The customer: the credit and card parts used less the instalment paid, the sale's total among
            # the purchases.
            bought = shop.server.query("select LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE "
                                       f"where CODCLI = {int(customer['CODCLI'])}")[0]
            used = cents_of(customer["CREDUS"]) + credit_part + card_part - received
            check_equal([cents_of(bought[k]) for k in ("CREDUS", "CREDREST", "VL_PG_EM_COMPRAS")],
                        [used, cents_of(customer["LIMCRED"]) - used,
                         cents_of(customer["VL_PG_EM_COMPRAS"] or "0") + second_sale["total"]],
                        "credit used, credit left and purchases of the customer")
            check_equal(shop.server.value(f"select count(*) from AFCAIXA_TMP where COD_AFCAIXA = {int(shift)}"), "0",
                        "the shift left among the open ones")
            columns = ("COD_AFCAIXA, NM_CAIXA, DT_ABERT, LOGIN_ABERT, VL_ABERT, DT_FECH, HR_FECH, LOGIN_FECH, VL_FECH, "
                       "VL_ENTR, VL_SAIDAS, SLD_LANC_CAIXA, VL_CAR_RECEBIDAS, VL_CARTOES, VL_CAR, VL_FATUR, VL_FAT_DIN, VL_FAT_TOT, "
                       "VLDINHEIRO, VLFIADO, VL_TOT_VENDAS")
            closed = {t: shop.server.query(f"select {columns} from {t} where COD_AFCAIXA = {int(shift)}")
                      for t in ("AFCAIXA", "AFCAIXA_ULT")}
            c = lambda cents: f"{cents // 100}.{cents % 100:02d}"  # noqa: E731
            want = {"COD_AFCAIXA": shift, "NM_CAIXA": shop.register, "DT_ABERT": today.isoformat(),
                    "LOGIN_ABERT": CASHIER, "VL_ABERT": c(opening_cents), "DT_FECH": today.isoformat(),
                    "HR_FECH": closing_time + ".0000", "LOGIN_FECH": CASHIER, "VL_FECH": c(closing_balance),
                    "VL_ENTR": c(entries_in), "VL_SAIDAS": c(exits_out), "SLD_LANC_CAIXA": c(entries_in - exits_out),
                    "VL_CAR_RECEBIDAS": c(received),
                    "VL_CARTOES": c(0), "VL_CAR": c(registered), "VL_FATUR": c(entries_in - exits_out),
                    "VL_FAT_DIN": c(entries_in - exits_out), "VL_FAT_TOT": c(entries_in - exits_out + registered),
                    "VLDINHEIRO": c(cash_sales), "VLFIADO": c(0), "VL_TOT_VENDAS": c(cash_sales)}
            for table, found in closed.items():
                check_equal(found, [want], f"the closed shift in {table}")
            # One line for isql: line breaks as "|", a mark after the last line's trailing spaces.
            stored = shop.local.value("select replace(replace(cast(CONTEUDO as varchar(8000)), ascii_char(13), ''), "
                                      "ascii_char(10), '|') || '#' from CF where NRCAD = 1")
            check_report(stored[:-1].replace("|", "\n"), "the closing report kept for printing")


if __name__ == "__main__":
    e2e.main_guard(main)
