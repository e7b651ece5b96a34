#!/usr/bin/python3
"""Scenario "um mês de loja": the back office and the till of the demo shop through a month's kinds of work.

On the server machine the administrator opens the shift; a purchase order
for two products is received into stock and paid through a payable plan; a
credit sale in three instalments, the first instalment received at the till
(the settlement receipt read back); a cash sale cancelled with its cash
refund; a cheque registered and settled into a bank account; a consignment
settled with a partial return; a stock adjustment; a new price for the
product sold on credit and its price labels (the PDF read back, its barcodes
decoded); the shift closed, its report read line by line; the profit report
and the products-sold report of the shift read line by line; a backup of the
database made. At the end every sale, receivable, payable, cash and bank
entry, cheque, consignment, price history and stock figure in the databases
is checked against the figures worked out here; then the program is started
again, the backup restored through its screen, and the restored database,
read once the program has ended, holds what the original held.

    um_mes_de_loja.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \\
                      --work /tmp/um-mes [--display :0]
"""

import datetime
import glob
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal, check_lines, check_rows  # noqa: E402
from troca_de_mercadoria import find_earlier_sale  # noqa: E402
from um_dia_de_loja import (SALE_TITLE, Shop, cents_of, choose, field_after, money, one_shop_scenario,  # noqa: E402
                            pdf_lines, qty, short_date, thousandths_of, words_lines)

ADMIN, ADMIN_PASSWORD = "adm", "adm123"
RULE = "-" * 42
SEPARATOR = "=" * 42
LABELS = 3  # price labels printed of the product repriced
# Tables compared between the database and its restored backup.
RESTORED_TABLES = ("VENDAS", "CAR", "CAP", "CAIXA", "LANCCB", "CHQCLI", "CONSIG", "AJESTQ", "PRODUTO", "HISTPROD")


def decimal(cents):
    """Cents as the database lists a NUMERIC(18,2)."""
    return f"{cents // 100}.{cents % 100:02d}"


def sql_day(d):
    return d.isoformat()


def centre(text, width=42):
    """As the text reports centre a title: the spaces that put it in the middle, none after."""
    pad = (width - len(text)) // 2
    return " " * pad + text if pad > 0 else text


def pane_lines(app, window, marker):
    """The lines of a screen's text report once it holds marker, the blank lines at its end left out."""
    text = app.wait_for(f"a report with {marker!r}", lambda: next(
        (n.text for n in app.find_all("text", within=window) if marker in n.text), None))
    lines = text.replace("\r", "").split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def first_row_barcodes(pdf, image_prefix):
    """What a barcode reader decodes in each label of the first row of an A4 label sheet, label by label: each
    label (65.2 x 30.956 mm, its left edge at 7.2, 72.4 or 137.6 mm, 9 mm from the top) rendered at 300 dpi on
    its own, since a reader reports one symbol of a page once however often it is printed."""
    dots = 300 / 25.4
    found = []
    for n, left in enumerate((7.2, 72.4, 137.6), start=1):
        image = f"{image_prefix}-{n}"
        subprocess.run(["pdftoppm", "-r", "300", "-f", "1", "-l", "1", "-gray", "-png", "-singlefile",
                        "-x", str(round(left * dots)), "-y", str(round(9 * dots)), "-W", str(round(65.2 * dots)),
                        "-H", str(round(30.956 * dots)), pdf, image], check=True, capture_output=True, timeout=120)
        r = subprocess.run(["zbarimg", "--quiet", "--raw", image + ".png"], capture_output=True, text=True,
                           timeout=120)
        found.append([line for line in r.stdout.splitlines() if line])
    return found


def stocks(shop, products):
    """The stock of each product, CODPROD: thousandths."""
    codes = ", ".join(str(int(p["CODPROD"])) for p in products)
    return {r["CODPROD"]: thousandths_of(r["QTDESTATU"])
            for r in shop.server.query(f"select CODPROD, QTDESTATU from PRODUTO where CODPROD in ({codes})")}


class Books:
    """What the shift has moved, worked out by hand as the scenario goes, in cents."""

    def __init__(self, opening):
        self.opening = opening
        self.cash_sales = self.credit_sales = self.card_sales = 0
        self.entries = self.exits = 0  # cash entries other than the opening balance
        self.received = self.paid = 0
        self.receivables = self.payables = self.cheques = 0
        self.cash_rows = []  # (TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC) after the opening
        self.stock = {}      # CODPROD: change in thousandths
        self.items = []      # the items of the shift's sales not cancelled, as recorded: see sold()

    def cash(self, kind, cents, description, document_kind, document):
        self.cash_rows.append((kind, cents, description, document_kind, document))
        if kind == "Entrada":
            self.entries += cents
        else:
            self.exits += cents

    def moved(self, codprod, thousandths):
        self.stock[codprod] = self.stock.get(codprod, 0) + thousandths

    def sold(self, sale, product, units, discount=0):
        """An item of a sale: whole units of a product at its table I price, less a discount (cents)."""
        price = cents_of(product["VLVENDA"])
        self.items.append({"sale": sale, "product": product, "units": units, "price": price,
                           "subtotal": units * price, "discount": discount, "charged": units * price - discount})

    def cancelled(self, sale):
        self.items = [i for i in self.items if i["sale"] != sale]

    def by_product(self):
        """The items in the order the sales reports list them: by product code, then as recorded."""
        return sorted(self.items, key=lambda i: int(i["product"]["CODPROD"]))

    def profit_report(self, company, shift, unit_costs, day):
        """The detailed profit report of the shift, every item line chosen; unit_costs: CODPROD: cents."""
        def value(v):
            return str(v).rjust(15)
        lines = [centre(company["NMFANT"]), f"{company['ENDERECO']}, {company['NUMERO']}-{company['BAIRRO']}",
                 f"CNPJ: {company['CNPJ']}  I.E: {company['IE']}", f"Tel.: {company['TEL']}", SEPARATOR,
                 centre("RELATÓRIO DE LUCRO OBTIDO"), SEPARATOR, f"TURNO: {shift}", ""]
        total_sales = total_profit = 0
        for n, i in enumerate(self.by_product(), start=1):
            cost = unit_costs[i["product"]["CODPROD"]]
            profit = i["units"] * (i["price"] - cost) - i["discount"]
            total_sales += i["charged"]
            total_profit += profit
            lines += [i["product"]["NMPROD"][:42], "Data......................:" + value(short_date(day)),
                      "Item......................:" + value(n),
                      "Cod Barras................:" + value(i["product"]["CODBARRAS"]),
                      "Cód. Ajuste de Preço......:" + value("SEM REAJUSTE"),
                      "Venda.....................:" + value(i["sale"]),
                      "Valor de Venda............:" + value(money(i["price"])),
                      "Custo Total Por Unid......:" + value(money(cost)),
                      "Qtd. Vendida..............:" + value(qty(i["units"] * 1000)),
                      "Acréscimos................:" + value(money(0)),
                      "Descontos.................:" + value(money(i["discount"])), " " * 27 + "-" * 15,
                      "Lucro Líquido.............:" + value(money(profit)), ""]
        return lines + [SEPARATOR, "Total em Vendas...........:" + value(money(total_sales)),
                        "Total Lucro Líquido.......:" + value(money(total_profit))]

    def products_sold_report(self, company, shift):
        """The products-sold text of the shift: one entry per product, its units summed."""
        units = {}
        for i in self.by_product():
            code = i["product"]["CODPROD"]
            units[code] = (i["product"], units.get(code, (None, 0))[1] + i["units"])
        lines = [company["NMFANT"], f"{company['ENDERECO']}, {company['NUMERO']}-{company['BAIRRO']}",
                 f"CNPJ: {company['CNPJ']}  I.E: {company['IE']}", SEPARATOR, "RELATÓRIO DE PRODUTOS VENDIDOS",
                 SEPARATOR, f"TURNO: {shift}", SEPARATOR, "CÓD. BARRAS     NOME DO PRODUTO", SEPARATOR]
        for product, n in units.values():
            lines += [f"{product['CODBARRAS']} => {product['NMPROD'][:25]}", "Saída .: " + qty(n * 1000), ""]
        return lines + [SEPARATOR, "SUB TOTAL EM VENDAS  .: " + money(sum(i["subtotal"] for i in self.items)),
                        "ACRÉSCIMOS APLICADOS .: " + money(0),
                        "DESCONTOS APLICADOS  .: " + money(sum(i["discount"] for i in self.items)),
                        "TOTAL GERAL EM VENDAS.: " + money(sum(i["charged"] for i in self.items))]

    def closing_report(self, company, shift, register, opened_at, user, closing_line):
        def amount(cents):
            return money(cents).rjust(19)
        dashes = "   " + "-" * 39
        sub_rule = " " * 27 + "-" * 15
        closing_balance = self.opening + self.entries - self.exits
        cash_flow = closing_balance - self.opening
        return [
            company["NMFANT"], f"{company['ENDERECO']}, {company['NUMERO']}-{company['BAIRRO']}",
            f"CNPJ: {company['CNPJ']}  I.E: {company['IE']}",
            "            FECHAMENTO DO CAIXA           ", "=" * 42,
            f"TURNO: {shift} CAIXA: {register}", "=================ABERTURA=================",
            f"DATA ABERTURA........: {opened_at}", "SALDO INICIAL........: " + amount(self.opening), f"USUARIO: {user}",
            "================MOVIMENTOS================", "1. VENDAS",
            "   Vendas Dinheiro...: " + amount(self.cash_sales), "   Vendas a Prazo....: " + amount(self.credit_sales),
            "   Vendas Cartão.....: " + amount(self.card_sales), "   Vendas PIX........: " + amount(0), sub_rule,
            "   Total em Vendas...: " + amount(self.cash_sales + self.credit_sales + self.card_sales), dashes,
            "2. LANÇAMENTOS DO CAIXA", "   Entradas..........: " + amount(self.entries),
            "   Saídas............: " + amount(self.exits), sub_rule,
            "   Saldo.............: " + amount(self.entries - self.exits), dashes,
            "3. CONTAS RECEBIDAS", "   Total.............: " + amount(self.received), dashes,
            "4. CONTAS PAGAS", "   Total.............: " + amount(self.paid), dashes,
            "5. CONTAS A RECEBER CADASTRADAS NO TURNO", "   Total cadastrado..: " + amount(self.receivables),
            "   Acrescimos........: " + amount(0), "   Descontos.........: " + amount(0), sub_rule,
            "   Total a receber...: " + amount(self.receivables), dashes,
            "6. CONTAS A PAGAR CADASTRADAS NO TURNO", "   Total cadastrado..: " + amount(self.payables),
            "   Acrescimos........: " + amount(0), "   Descontos.........: " + amount(0), sub_rule,
            "   Total a pagar.....: " + amount(self.payables), dashes,
            "7. CHEQUES RECEBIDOS CADASTRADOS", "   Total.............: " + money(self.cheques, False).rjust(19),
            "================FECHAMENTO================", closing_line,
            "SALDO FINAL DO CAIXA.: " + amount(closing_balance), f"USUARIO: {user}",
            "================FATURAMENTO===============",
            "DINHEIRO.............: " + amount(cash_flow),
            "TOTAL................: " + amount(cash_flow + self.receivables), "=" * 42, "",
            "       _____________________________      ", "       Ass. do Resp. pelo Fechamento      "]


class Till:
    """The sale screen, as the scenario uses it: a sale of whole units by barcode, finished with one payment kind."""

    def __init__(self, run, app, main_window):
        self.run, self.app, self.main = run, app, main_window

    def sell(self, items, kind, customer=None):
        """Rings up items ([(product row, units)]), paid with kind; returns the sale's number. A credit
        part goes to the plan screen, which the caller fills."""
        app = self.app
        app.activate(self.main)
        app.key("ctrl+v")
        sale = app.window(title=SALE_TITLE)
        app.activate(sale)
        app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
        app.key("Return")
        app.first_price_table()
        app.activate(sale)
        header = app.find_all("text", within=sale)[-2]
        number = app.wait_for("the sale's number", lambda: (lambda m: m and m.group(1))(
            re.search(r"VENDA Nº: (\d+)", header.text)))
        grid = app.find("table", within=sale)
        for n, (product, units) in enumerate(items, start=1):
            check_equal(app.focused_field().role, "text", "the widget with the focus")
            app.type(f"{units}*{product['CODBARRAS']}" if units != 1 else product["CODBARRAS"])
            app.key("Return")
            app.wait_for(f"{n} item rows", lambda: len(app.grid_rows(grid)) == n)
        app.key("F7")
        fin = app.window(title="FINALIZAÇÃO DE VENDA")
        app.activate(fin)
        if customer is not None:
            code = app.find_all("text", within=fin)[5]
            app.wait_focus(code)
            app.type(customer["CODCLI"])
            app.key("Return")
            name = app.find_all("text", within=fin)[6]
            app.wait_for("the customer's name", lambda: name.text == customer["NMCLI"])
        choose(app, app.find("combo box", within=fin), kind)
        self.sale, self.fin = sale, fin
        return number

    def pay_cash(self, cents):
        app, fin = self.app, self.fin
        given = app.find("text", name="Dinheiro........:", within=fin)
        app.click(given)
        app.wait_focus(given)
        app.key("ctrl+a")
        app.type(money(cents, False))
        app.key("Return")

    def confirm(self):
        self.app.press_button("Ok", within=self.fin)
        self.app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                                "\r\nDeseja prosseguir?", button="Sim")

    def close(self, root, number, finished="Venda finalizada"):
        app, fin = self.app, self.fin
        if finished:
            app.expect_message("Informação", finished)
        app.activate(fin)
        app.press_button("Imprimir", within=fin)
        app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n"
                           + os.path.join(root, "tmp", f"Cupom-{number}.pdf"))
        app.activate(fin)
        app.press_button("Encerrar", within=fin)
        app.expect_message("Informação", "Venda encerrada!")
        app.gone(fin, "the finishing screen")
        app.activate(self.sale)
        app.key("Escape")
        app.gone(self.sale, "the sale screen")


def main():
    args, run, root, env, program_env = one_shop_scenario(deadline=540)
    today = datetime.date.today()

    with run:
        with run.step("demo shop and what it holds"):
            shop = Shop(args.admin, root, env)
            company = shop.server.query("select first 1 NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL "
                                        "from EMPRESA order by CODEMP")[0]
            products = shop.product("UNIDMED = 'UN' and QTDESTATU >= 20 and CODBARRAS starting with '789' "
                                    "and VLVENDA > 1")
            check(len(products) >= 4, "the demo shop lacks products to sell")
            credit_product, cash_product, adjusted, consigned = products[0], products[1], products[2], products[3]
            customer = shop.server.query("select first 1 CODCLI, NMCLI, LIMCRED, CREDUS, VL_PG_EM_COMPRAS "
                                         "from CLIENTE where LIMCRED = 0 or CREDREST >= 500 order by CODCLI")[0]
            check(len(products) >= 6, "the demo shop lacks products to buy and sell")
            bought = products[4:6]
            by_price = sorted(products[:6], key=lambda p: cents_of(p["VLVENDA"]))
            returned, taken = by_price[0], by_price[-1]
            check(cents_of(taken["VLVENDA"]) > cents_of(returned["VLVENDA"]), "no dearer product to take in exchange")
            supplier = shop.server.query("select first 1 CODFORN, NMFANT from FORNECEDOR order by CODFORN")[0]
            products = products[:6]
            stock_before = stocks(shop, products)
            # What each product costs and sells for before the month; none has a price history yet.
            catalogue = {r["CODPROD"]: r for r in shop.server.query(
                "select CODPROD, VLCOMPRA, VL_OUTROS_CUSTOS, VLTC, VLVENDA, coalesce(TEMAJUSTE, 0) TEMAJUSTE "
                f"from PRODUTO where CODPROD in ({', '.join(p['CODPROD'] for p in products)})")}
            check(all(r["TEMAJUSTE"] == "0" for r in catalogue.values()), "a product of the month has a price history")
            unit_costs = {c: cents_of(r["VLTC"]) for c, r in catalogue.items()}
            # As the settlement's account list names them.
            bank_names = {f"{r['NR_CONTA']}-{r['NM_BANCO']}": r["NR_CONTA"]
                          for r in shop.server.query("select NR_CONTA, NM_BANCO from CB")}

        app = run.launch([args.balcora], program_env)
        with run.step("the administrator logs in and opens the shift", app):
            main_window = app.log_in(ADMIN, ADMIN_PASSWORD)
            opened = app.open_shift(main_window)
            m = re.search(r"Turno-+: (\d+)\nData da Abertura-+: (\S+)\nHora da Abertura-+: (\S+)\n"
                          r"Saldo Inicial-+: R\$ (\S+)", opened)
            check(m is not None, f"the opening message reads {opened!r}")
            shift, opened_at = m.group(1), f"{m.group(2)} {m.group(3)}"
            books = Books(cents_of(m.group(4).replace(".", "").replace(",", ".")))
        till = Till(run, app, main_window)

        # --------------------------- a purchase order received and paid in instalments
        ordered = [(bought[0], 10), (bought[1], 6)]
        order_total = sum(units * unit_costs[p["CODPROD"]] for p, units in ordered)
        with run.step(f"purchase order from {supplier['NMFANT']!r} for two products", app):
            app.choose_menu(main_window, "Cadastros", "Pedido de Compra")
            order = app.window(title="CADASTRO DE PEDIDO DE COMPRA")
            app.activate(order)
            app.press_button("Inserir pedido", within=order)
            app.press_button("Localizar Fornecedor", within=order)
            app.pick_in_search("LOCALIZAR FORNECEDOR", supplier["NMFANT"])
            app.press_button("Salvar pedido", within=order)
            app.expect_message("Informação", "Cadastro efetuado com sucesso.\r\nAdicione agora os itens ao pedido!")
            order_panel = app.find("panel", name="DADOS DO PEDIDO", within=order)
            order_code = app.find_all("text", within=order_panel)[0].text
            check(order_code.isdigit(), f"the order's number reads {order_code!r}")
            items = app.find("panel", name="ITENS DO PEDIDO", within=order)
            for product, units in ordered:
                app.activate(order)
                app.press_button("Incluir item no pedido", within=order)
                barcode, _, quantity, value = app.find_all("text", within=items)[:4]
                app.wait_focus(barcode)
                app.type(product["CODBARRAS"])
                app.click(quantity)
                app.wait_focus(quantity)
                app.type(str(units))
                app.wait_for("the item's value", lambda: value.text == money(units * unit_costs[product["CODPROD"]]))
                app.press_button("Confirmar item", within=order)
                app.expect_message("Informação", "Item incluído com sucesso!")
            app.activate(order)
            app.wait_text(app.find_all("text", within=order_panel)[4], money(order_total), what="the order's total")
            app.key("Escape")
            app.gone(order, "the purchase order screen")
        delivery_doc = "NF 4711"
        with run.step(f"order {order_code} received in full, paid by Crediário", app):
            app.choose_menu(main_window, "Movimentos", "Pedidos", "Dar baixa em pedido de compra")
            receipt = app.window(title="BAIXA DE PEDIDO DE COMPRA")
            app.activate(receipt)
            grid = app.find("table", within=receipt)
            row = next(i for i, r in enumerate(app.grid_rows(grid)) if r[0] == order_code)
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, row, 0)))
            head = app.find("panel", name="DADOS DO PEDIDO", within=receipt)
            app.wait_text(app.find_all("text", within=head)[0], order_code, what="the order chosen")
            items = app.find("panel", name="ITENS DO PEDIDO", within=receipt)
            for product, units in ordered:
                find_code, quantity = app.find_all("text", within=items)[:2]
                app.click(find_code)
                app.key("ctrl+a")
                app.type(product["CODBARRAS"])
                app.press_button("Inserir quantidades fornecidas", within=receipt)
                app.wait_focus(quantity)
                app.type(str(units))
                app.press_button("Salvar", within=items)
                books.moved(product["CODPROD"], units * 1000)
            app.find("label", name=f"Total Fornecido: {money(order_total)}", within=receipt)
            app.press_button("Fechar pedido", within=receipt)
            # An editable combo box's text box follows it.
            fields = [n for n in app.find_all(within=head) if n.role in ("text", "combo box")]
            date, document_kind, document, payment = (fields[i] for i in (5, 6, 8, 9))
            app.wait_focus(date)
            app.key("Home")
            app.type(short_date(today).replace("/", ""))
            # Typed accented letters may get lost under load: the combo box completes what its start names.
            for combo, start, text in ((document_kind, "Nota F", "Nota Fiscal"), (payment, "Cred", "Crediário")):
                entry = app.find("text", within=combo)
                app.click(entry)
                app.key("ctrl+a")
                app.type(start)
                app.wait_text(entry, text, what=f"{text!r} completed")
            app.click(document)
            app.type(delivery_doc)
            app.press_button("Confirmar Fechamento", within=receipt)
            app.expect_message("Informação", "Baixa efetuada com sucesso! Deseja cadastrar agora o parcelamento da conta?",
                               button="Sim")
        payable_dues = [today + datetime.timedelta(days=48 + 30 * k) for k in range(2)]
        check(order_total % 2 == 0, f"the order's total {money(order_total)} does not split in two equal instalments")
        payable_instalment = order_total // 2
        with run.step(f"the payable plan: 2 instalments of {money(payable_instalment)}", app):
            plan = app.window(title="PARCELAMENTO DE CONTAS A PAGAR")
            app.activate(plan)
            count = app.find_all("spin button", within=plan)[1]  # after the issue date
            app.click(count)
            app.key("ctrl+a")
            app.type("2")
            app.key("Tab")
            app.press_button("Gerar Parcelas", within=plan)
            app.expect_message("Informação", "Parcelamento efetuado com sucesso!")
            check_equal(app.grid_rows(app.find("table", within=plan)),
                        [[str(k + 1), short_date(d), money(payable_instalment)] for k, d in enumerate(payable_dues)],
                        "the payable instalments")
            app.activate(plan)
            app.press_button("Confirmar", within=plan)
            app.expect_message("Informação", "Parcelamento finalizado")
            app.activate(plan)
            app.press_button("Finalizar", within=plan)
            app.gone(plan, "the payable plan")
            app.activate(receipt)
            app.key("Escape")
            app.gone(receipt, "the order receipt screen")
            books.payables += 2 * payable_instalment

        # ---------------------------------------------- a credit sale in 3 instalments
        instalment = cents_of(credit_product["VLVENDA"])
        credit_total = 3 * instalment
        first_due = today + datetime.timedelta(days=30)
        credit_dues = [first_due + datetime.timedelta(days=30 * k) for k in range(3)]
        with run.step(f"credit sale: 3 x {credit_product['NMPROD']!r} to customer {customer['CODCLI']}", app):
            credit_sale = till.sell([(credit_product, 3)], "1 - A Prazo", customer)
            till.confirm()
            plan = app.window(title="PAGAMENTO A PRAZO")
            app.activate(plan)
            boxes = app.find_all("text", within=plan)
            count = [b for b in boxes if b.text == "1"][-1]
            app.click(count)
            app.key("ctrl+a")
            app.type("3")
            app.key("Return")
            app.wait_for("the instalment value", lambda: any(b.text == money(instalment) for b in boxes))
            due = next(b for b in app.find_all("text", within=plan) if b.text == "" and b.enabled)
            app.click(due)
            app.type(short_date(first_due))
            app.press_button("Gerar Parcelas", within=plan)
            app.expect_message("Informação", "Parcelamento efetuado com sucesso!")
            check_equal(app.grid_rows(app.find("table", within=plan)),
                        [[str(k + 1), short_date(d), money(instalment)] for k, d in enumerate(credit_dues)],
                        "instalments generated")
            app.activate(plan)
            app.press_button("Ok", within=plan)
            app.press_button("Encerrar", within=plan)
            app.gone(plan, "the credit plan")
            app.expect_message("Informação", "Conta a receber cadastrada com sucesso!")
            till.close(root, credit_sale, finished=None)
            books.credit_sales += credit_total
            books.sold(credit_sale, credit_product, 3)
            books.receivables += credit_total
            books.moved(credit_product["CODPROD"], -3000)

        # ------------------------- the customer pays the first instalment at the till
        with run.step("Fechamento de Contas a Receber (Alt+R): the credit sale's accounts", app):
            app.activate(main_window)
            app.key("alt+r")
            settlement = app.window(title="FECHAMENTO DE CONTAS A RECEBER")
            app.activate(settlement)
            app.press_button("Localizar", within=settlement)
            finder = app.window(title="LOCALIZAR CONTAS A RECEBER")
            app.activate(finder)
            choose(app, app.find_all("combo box", within=finder)[0], "3-Nº do Documento")
            value = field_after(finder, "Valor de Pesquisa:")
            app.click(value)
            app.wait_focus(value)
            app.type(credit_sale)
            app.press_button("Localizar", within=finder)
            app.find("label", name="3 registro(s) localizado(s).", within=finder)
            app.press_button("Selecionar", within=finder)
            app.gone(finder, "the accounts search")
            app.activate(settlement)
            grid = app.find("table", within=settlement)
            rows = app.wait_for("the sale's three accounts",
                                lambda: (lambda r: r if len(r) == 3 else None)(app.grid_rows(grid)))
            first = next(i for i, r in enumerate(rows) if "VENDA CREDIÁRIO" in r
                         and r[r.index("VENDA CREDIÁRIO") + 1] == "1")
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, first, 1)))
            app.press_button("Receber Pgto", within=settlement)
            pay = app.wait_for("the payment dialog", lambda: next(
                (w for w in app.windows() if w.name == "FECHAMENTO DE CONTAS A RECEBER"
                 and any(n.name == "Saldo Devedor (R$):" for n in app.find_all("label", within=w))), None))
            app.activate(pay)
            account = field_after(pay, "Cód. da Conta:").text
        settlement_pdf = os.path.join(root, "tmp", "ComprovanteQuitacao.pdf")
        with run.step(f"the first instalment paid in cash ({money(instalment)}), the receipt read back", app):
            given = field_after(pay, "Dinheiro (R$):")
            app.click(given)
            app.wait_focus(given)
            app.key("ctrl+a")
            app.type(money(instalment, False))
            app.press_button("Ok", within=pay)
            app.expect_message("Informação", "Pagamento efetuado com sucesso!")
            app.expect_message("Informação", "Comprovante de quitação salvo em:\r\n" + settlement_pdf)
            paid = money(instalment)
            got = pdf_lines(settlement_pdf)
            expected = ["COMPROVANTE DE QUITAÇÃO", "TOTAL/PARCIAL DE DÉBITOS", RULE,
                        f"CÓDIGO DO CLIENTE: {customer['CODCLI']}", f"NOME DO CLIENTE: {customer['NMCLI']}", RULE,
                        f"CÓDIGO DA CONTA {account}", "HISTÓRICO VENDA CREDIÁRIO",
                        f"DOCUMENTO Nº da Venda {credit_sale}", "PARCELA 1 / 3", "VALOR COBRADO " + paid,
                        "TOTAL PAGO " + paid, "SALDO DEVEDOR 0,00", "SITUAÇÃO DA CONTA FECHADA",
                        "VENCIMENTO " + short_date(credit_dues[0]), "PAGO EM " + short_date(today), "LCTO DO CAIXA",
                        "TRAIL", RULE, "SOMA DOS VALORES COBRADOS " + paid, "SOMA DOS VALORES PAGOS " + paid,
                        "SOMA DOS SALDOS DEVEDORES 0,00", RULE, "PRINTED AT"]
            trail_at, time_at = expected.index("TRAIL"), expected.index("PRINTED AT")
            check(len(got) == len(expected) and re.fullmatch(r"CX\d+", got[trail_at])
                  and re.fullmatch(r"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d", got[time_at]), f"the receipt reads {got}")
            settlement_trail = got[trail_at]
            expected[trail_at], expected[time_at] = got[trail_at], got[time_at]
            check_equal(got, words_lines(expected), "the settlement receipt")
            app.activate(settlement)
            app.wait_for("the paid instalment", lambda: any("FECHADA" in r for r in app.grid_rows(grid)))
            app.key("Escape")
            app.gone(settlement, "the settlement screen")
            books.received += instalment
            books.cash("Entrada", instalment, "RECEBIMENTO DE CONTA", "Nº da Conta", account)

        # ------------------- a pre-sale at the counter, rung up at the till; one item exchanged later
        presale_total = 2 * cents_of(returned["VLVENDA"])
        with run.step(f"pre-sale of 2 x {returned['NMPROD']!r} for customer {customer['CODCLI']}, saved", app):
            app.choose_menu(main_window, "Movimentos", "Pré Venda")
            presale = app.window(title="PRÉ-VENDA")
            app.activate(presale)
            app.press_button("Nova Pré-Venda", within=presale)
            app.first_price_table()
            app.activate(presale)
            code = app.find("text", name="Código", within=presale)
            app.click(code)
            app.wait_focus(code)
            app.type(customer["CODCLI"])
            app.key("Tab")
            app.wait_text(app.find("text", name="Nome do Cliente", within=presale), customer["NMCLI"],
                          what="the customer's name")
            entry = app.find("text", name="Localização rápida de item", within=presale)
            app.click(entry)
            app.wait_focus(entry)
            app.type(f"2*{returned['CODBARRAS']}")
            app.key("Return")
            app.find("label", name="1 item(ns)", within=presale)
            app.wait_text(app.find("text", name="Total a Pagar", within=presale), money(presale_total),
                          what="the pre-sale's total")
            app.key("F7")
            box, text = app.message_box("Informação")
            m = re.fullmatch(r"Cadastro efetuado com sucesso!\n\nPré-Venda: (\d+)\nForma de Pgto\.: Dinheiro", text)
            check(m is not None, f"the pre-sale's message reads {text!r}")
            presale_number = m.group(1)
            app.press_button("OK", within=box)
            app.gone(box, "the pre-sale's message")
            app.activate(presale)
            app.key("Escape")
            app.gone(presale, "the pre-sale screen")
        with run.step(f"pre-sale {presale_number} rung up at the till (F10) and paid in cash", app):
            app.activate(main_window)
            app.key("ctrl+v")
            sale = app.window(title=SALE_TITLE)
            app.activate(sale)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
            app.key("F10")
            search = app.window(title="LOCALIZAR PRÉ-VENDA")
            app.activate(search)
            app.wait_for("the pre-sale listed", lambda: [r[0] for r in app.grid_rows(app.find("table", within=search))]
                         == [presale_number])
            app.press_button("Selecionar", within=search)
            app.gone(search, "the pre-sale search")
            app.activate(sale)
            header = app.find_all("text", within=sale)[-2]
            presale_sale = app.wait_for("the sale's number", lambda: (lambda m: m and m.group(1))(
                re.search(r"VENDA Nº: (\d+)", header.text)))
            app.find("label", name=money(presale_total), within=sale)
            app.key("F7")
            till.sale, till.fin = sale, app.window(title="FINALIZAÇÃO DE VENDA")
            app.activate(till.fin)
            till.pay_cash(presale_total)
            till.confirm()
            till.close(root, presale_sale)
            books.cash_sales += presale_total
            books.sold(presale_sale, returned, 2)
            books.cash("Entrada", presale_total, "VENDA A VISTA", "Nº da Venda", presale_sale)
            books.moved(returned["CODPROD"], -2000)
        difference = cents_of(taken["VLVENDA"]) - cents_of(returned["VLVENDA"])
        with run.step(f"exchange: 1 x {returned['NMPROD']!r} of sale {presale_sale} for 1 x {taken['NMPROD']!r}", app):
            app.choose_menu(main_window, "Movimentos", "Troca de Mercadorias")
            troca = app.window(title="TROCA DE MERCADORIA")
            app.activate(troca)
            app.press_button("Iniciar", within=troca)
            app.first_price_table()
            find_earlier_sale(app, troca, presale_sale)
            for n, product in enumerate((returned, taken)):
                barcode = app.find_all("text", name="Cód. Barras:", within=troca)[n]
                app.click(barcode)
                app.wait_focus(barcode)
                app.type(product["CODBARRAS"])
                app.key("Return")
                quantity = app.find_all("text", name="Qtde.", within=troca)[n]
                app.wait_focus(quantity)
                app.type("1")
                app.press_button("Confirmar", within=troca)
                app.expect_message("Informação", "Item adicionado com sucesso!")
                app.activate(troca)
            app.find("label", name=money(difference), within=troca)
            app.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            app.activate(fin)
            given = app.find("text", name="Dinheiro........:", within=fin)
            app.click(given)
            app.wait_focus(given)
            app.key("ctrl+a")
            app.type(money(difference, False))
            app.press_button("Ok", within=fin)
            app.expect_message("Atenção", "Troca finalizada com sucesso!")
            app.press_button("Imprimir", within=fin)
            box, text = app.message_box("Informação")
            m = re.fullmatch("Nenhuma impressora instalada.\nCupom salvo em:\n" + re.escape(os.path.join(root, "tmp"))
                             + r"/Cupom-(\d+)\.pdf", text)
            check(m is not None, f"the receipt's message reads {text!r}")
            exchange_sale = m.group(1)
            app.press_button("OK", within=box)
            app.gone(box, "the receipt's message")
            app.press_button("Encerrar", within=fin)
            app.expect_message("Pergunta", "Deseja imprimir também o Comprovante de Devolução?", button="Não")
            app.gone(fin, "the exchange finishing")
            app.activate(troca)
            app.wait_for("Iniciar enabled again", lambda: app.find("push button", name="Iniciar", within=troca).enabled)
            app.key("Escape")
            app.gone(troca, "the exchange screen")
            books.cash_sales += difference
            # The new sale carries the value of the unit given back as its discount.
            books.sold(exchange_sale, taken, 1, discount=cents_of(returned["VLVENDA"]))
            books.cash("Entrada", difference, "VENDA A VISTA", "Nº da Venda", exchange_sale)
            books.moved(returned["CODPROD"], 1000)
            books.moved(taken["CODPROD"], -1000)

        # ------------------------------------------ a cash sale, cancelled with its refund
        cash_total = 2 * cents_of(cash_product["VLVENDA"])
        with run.step(f"cash sale: 2 x {cash_product['NMPROD']!r}", app):
            cash_sale = till.sell([(cash_product, 2)], "0 - Dinheiro")
            till.pay_cash(cash_total)
            till.confirm()
            till.close(root, cash_sale)
            books.cash("Entrada", cash_total, "VENDA A VISTA", "Nº da Venda", cash_sale)
            books.moved(cash_product["CODPROD"], -2000)
            books.sold(cash_sale, cash_product, 2)
        with run.step(f"sale {cash_sale} cancelled, {money(cash_total)} refunded from the till", app):
            app.choose_menu(main_window, "Movimentos", "Cancelamento de Vendas")
            cancelling = app.window(title="CANCELAMENTO DE VENDAS (BETA)")
            app.activate(cancelling)
            choose(app, app.find("combo box", within=cancelling), "0-Nº da Venda")
            value = field_after(cancelling, "Valor de Pesquisa:")
            app.click(value)
            app.type(cash_sale)
            app.press_button("Localizar", within=cancelling)
            app.find("label", name="1 registro(s) localizado(s).", within=cancelling)
            app.wait_for("the sale's figures", lambda: cash_sale in [n.name for n in app.find_all("label", within=cancelling)])
            app.press_button("Cancelar Venda", within=cancelling)
            confirm = app.window(title="CONFIRMAR CANCELAMENTO DE VENDA")
            app.activate(confirm)
            check_equal(field_after(confirm, "Valor:").text, money(cash_total), "the refund proposed")
            check(app.find("check box", name="Atualizar o estoque dos produtos desta venda", within=confirm)
                  .has_state(e2e.Atspi.StateType.CHECKED), "the stock is not to be given back")
            app.press_button("CONFIRMAR", within=confirm)
            app.expect_message("Informação", "Cancelamento efetuado com sucesso!")
            app.gone(confirm, "the cancellation's confirmation")
            app.activate(cancelling)
            app.key("Escape")
            app.gone(cancelling, "the cancellation screen")
            books.cash("Saída", cash_total, "CANCELAMENTO DE VENDA", "Nº da Venda", cash_sale)
            books.moved(cash_product["CODPROD"], 2000)
            books.cancelled(cash_sale)

        # --------------------------------------- a cheque registered and settled to the bank
        cheque_value, cheque_number = 15000, "850123"
        with run.step(f"cheque {cheque_number} of {money(cheque_value)} registered", app):
            app.choose_menu(main_window, "Cadastros", "Cheques Recebidos")
            cheques = app.window(title="CADASTRO DE CHEQUES RECEBIDOS")
            app.activate(cheques)
            app.press_button("Inserir", within=cheques)
            app.press_button("Localizar no Cadastro de Cliente", within=cheques)
            app.pick_in_search("LOCALIZAR CLIENTE", customer["NMCLI"])
            app.activate(cheques)
            for field, text in ((app.find("text", name="Valor do Cheque:", within=cheques), money(cheque_value, False)),
                                (app.find("text", name="Nº do Cheque:", within=cheques), cheque_number),
                                (app.find("text", name="Banco:", within=cheques), "001"),
                                (app.find("text", name="Agência:", within=cheques), "1234"),
                                (app.find("text", name="Conta:", within=cheques), "56789-0")):
                app.click(field)
                app.key("ctrl+a")
                app.type(text)
            app.press_button("Salvar", within=cheques)
            app.expect_message("Informação", "Cadastro efetuado com sucesso!")
            app.activate(cheques)
            app.key("Escape")
            app.gone(cheques, "the cheque registry")
            books.cheques += cheque_value
        with run.step("the cheque settled into the bank account", app):
            app.choose_menu(main_window, "Movimentos", "Cheque", "Dar baixa em cheque recebido")
            settling = app.window(title="BAIXA DE CHEQUES RECEBIDOS")
            app.activate(settling)
            grid = app.find("table", within=settling)
            row = app.wait_for("the cheque's row", lambda: next(
                (i + 1 for i, r in enumerate(app.grid_rows(grid)) if cheque_number in r), None)) - 1
            app.click(e2e.Node(e2e.Atspi.Table.get_accessible_at(grid.acc, row, 0)))
            app.click(app.find("radio button", name="Em Conta Bancária", within=settling))
            accounts = app.find("combo box", within=settling)
            app.wait_for("a bank account chosen", lambda: accounts.enabled and accounts.name != "")
            check(accounts.name in bank_names, f"the account chosen reads {accounts.name!r}")
            bank_account = bank_names[accounts.name]
            app.press_button("Dar baixa", within=settling)
            app.expect_message("Informação", "Baixa efetuada com sucesso!")
            app.expect_message("Informação", "Operação realizada com sucesso!")
            app.activate(settling)
            app.key("Escape")
            app.gone(settling, "the cheque settlement")

        # ------------------------------ a consignment to a customer, settled with a partial return
        consigned_units, sold_units = 5, 2
        consigned_sold = sold_units * cents_of(consigned["VLVENDA"])
        with run.step(f"consignment of {consigned_units} x {consigned['NMPROD']!r} to {customer['NMCLI']!r}", app):
            app.choose_menu(main_window, "Cadastros", "Consignação de Produto")
            consigning = app.window(title="CONSIGNAÇÃO DE PRODUTO")
            app.activate(consigning)
            app.press_button("Cadastrar nova consignação", within=consigning)
            head = app.find("panel", name="Consignação", within=consigning)
            app.wait_focus(app.find("combo box", within=head))
            app.key("Down")  # "Interna (Saída de mercadoria)"
            due = app.find_all("text", within=head)[1]
            app.click(due)
            app.key("Home")
            app.type(short_date(today + datetime.timedelta(days=15)).replace("/", ""))
            app.press_button("Localizar Cliente / Fornecedor", within=consigning)
            app.pick_in_search("LOCALIZAR CLIENTE", customer["NMCLI"])
            app.activate(consigning)
            app.press_button("Gravar consignação", within=consigning)
            app.expect_message("Informação", "Cadastro efetuado com sucesso!\rInforme agora os itens a serem consignados.")
            consignment = next(n.name for n in app.find_all("label", within=head) if n.name.isdigit())
            app.activate(consigning)
            app.press_button("Inserir produto", within=consigning)
            items = app.find("panel", name="Itens Consignados", within=consigning)
            barcode, _, quantity = app.find_all("text", within=items)[:3]
            app.wait_focus(barcode)
            app.type(consigned["CODBARRAS"])
            app.key("Tab")
            app.wait_for("the product's name", lambda: app.find_all("text", within=items)[1].text == consigned["NMPROD"])
            app.click(quantity)
            app.type(str(consigned_units))
            app.key("Tab")
            app.press_button("Confirmar produto", within=consigning)
            app.expect_message("Informação", "Item incluído com sucesso!")
            app.activate(consigning)
            app.press_button("Finalizar o cadastro da consignação", within=consigning)
            app.expect_message("Informação", "Cadastro finalizado com sucesso!")
            app.activate(consigning)
            app.key("Escape")
            app.gone(consigning, "the consignment screen")
            books.moved(consigned["CODPROD"], -consigned_units * 1000)
        with run.step(f"consignment {consignment} settled: {sold_units} sold, the rest back in stock", app):
            app.choose_menu(main_window, "Movimentos", "Consignação", "Finalizar Consignação Interna")
            settling = app.window(title="FINALIZAR CONSIGNAÇÃO EXTERNA")
            app.activate(settling)
            app.press_button("Localizar consignação", within=settling)
            app.pick_in_search("LOCALIZAR CONSIGNAÇÃO", consignment)
            app.activate(settling)
            items = app.find("panel", name="PRODUTOS CONSIGNADOS", within=settling)
            barcode, sold = app.find_all("text", within=items)[:2]
            app.click(barcode)
            app.type(consigned["CODBARRAS"])
            app.press_button("Localizar p/ Cód. Barras", within=settling)
            app.press_button("Inserir quantidade vendida", within=settling)
            app.wait_focus(sold)
            app.key("ctrl+a")
            app.type(str(sold_units))
            app.key("Tab")
            app.press_button("Salvar dados do item", within=settling)
            app.wait_for("the sold total", lambda: money(consigned_sold) in [n.name for n in app.find_all(
                "label", within=items)])
            app.press_button("Finalizar consignação", within=settling)
            app.expect_message("Informação", "Consignação finalizada!")
            app.activate(settling)
            app.key("Escape")
            app.gone(settling, "the consignment settlement")
            books.moved(consigned["CODPROD"], (consigned_units - sold_units) * 1000)
            books.cash("Entrada", consigned_sold, "Recebimento de Consignação", "Código da Consignação", consignment)

        # ---------------------------------------------------------- a stock adjustment
        with run.step(f"stock adjustment: 4 x {adjusted['NMPROD']!r} out as broken", app):
            app.choose_menu(main_window, "Movimentos", "Ajuste de estoque")
            adjusting = app.window(title="AJUSTE DE ESTOQUE")
            app.activate(adjusting)
            app.press_button("Inserir", within=adjusting)
            app.wait_focus(app.find("combo box", name="Movimento:", within=adjusting))
            app.key("Down", "Down")  # "Entrada", then "Saída"
            app.press_button("Localizar produto", within=adjusting)
            # Typed keys give accented capitals in lower case: a part of the name without them.
            app.pick_in_search("LOCALIZAR PRODUTO", adjusted["NMPROD"],
                               typed=max(re.split(r"[^ -~]+", adjusted["NMPROD"]), key=len))
            app.activate(adjusting)
            app.wait_for("the product chosen", lambda: adjusted["NMPROD"] in [n.text for n in app.find_all(
                "text", within=adjusting)])
            quantity = app.find("text", name="Quantidade:", within=adjusting)
            app.click(quantity)
            app.type("4")
            reason = app.find("text", name="Motivo:", within=adjusting)
            app.click(reason)
            app.type("AVARIA")
            app.press_button("Salvar", within=adjusting)
            app.expect_message("Informação", "Cadastro efetuado com sucesso!")
            app.activate(adjusting)
            app.key("Escape")
            app.gone(adjusting, "the stock adjustment screen")
            books.moved(adjusted["CODPROD"], -4000)

        # ----------------------- a new price for the product sold on credit, and its price labels
        repriced = credit_product
        before = catalogue[repriced["CODPROD"]]
        old_purchase, old_price = cents_of(before["VLCOMPRA"]), cents_of(before["VLVENDA"])
        new_purchase = old_purchase + 100
        new_cost = new_purchase + cents_of(before["VL_OUTROS_CUSTOS"])  # a new purchase price clears the taxes
        new_price = old_price + 250
        check(new_price > new_cost, f"the new price {money(new_price)} leaves no profit")
        with run.step(f"price adjustment of {repriced['NMPROD']!r}: purchase {money(new_purchase)}, "
                      f"table I {money(new_price)}", app):
            app.choose_menu(main_window, "Movimentos", "Reajuste de Preços de Produtos")
            adjusting = app.window(title="REAJUSTE INDIVIDUAL DE PREÇOS")
            app.activate(adjusting)
            app.press_button("Novo Reajuste", within=adjusting)
            barcode = field_after(adjusting, "Código de Barras:")
            app.wait_focus(barcode)
            app.type(repriced["CODBARRAS"])
            app.key("Tab")
            current = app.find("panel", name="VALORES DE VENDA ATUAIS", within=adjusting)
            app.wait_text(app.find_all("text", within=current)[0], money(old_price), what="the current table I price")
            new_costs = app.find("panel", name="NOVOS CUSTOS", within=adjusting)
            purchase = app.find_all("text", within=new_costs)[0]
            app.click(purchase)
            app.wait_focus(purchase)
            app.type(money(new_purchase, False))
            app.key("Tab")
            app.wait_text(app.find_all("text", within=new_costs)[-1], money(new_cost), what="the new total cost")
            new_sales = app.find("panel", name="NOVOS VALORES DE VENDA", within=adjusting)
            price, profit = app.find_all("text", within=new_sales)[:2]
            app.click(price)
            app.wait_focus(price)
            app.key("ctrl+a")
            app.type(money(new_price, False))
            app.key("Tab")
            app.wait_text(profit, money(new_price - new_cost), what="the new table I profit per unit")
            app.press_button("Confirmar", within=adjusting)
            app.expect_message("Informação", "Reajuste realizado com sucesso!!!")
            app.activate(adjusting)
            app.key("Escape")
            app.gone(adjusting, "the price adjustment screen")
        labels_pdf = os.path.join(os.path.dirname(root), "etiquetas.pdf")
        with run.step(f"{LABELS} price labels of {repriced['NMPROD']!r} saved as PDF from the preview", app):
            app.choose_menu(main_window, "Relatórios", "Produtos", "Imprimir Etiquetas de Preços")
            finder = app.window(title="IMPRESSÃO DE ETIQUETA DE PREÇO DE PRODUTO")
            app.activate(finder)
            value = field_after(finder, "Valor de Pesquisa:")
            app.click(value)
            typed = max(re.split(r"[^ -~]+", repriced["NMPROD"]), key=len)
            app.type(typed)
            app.press_button("Localizar", within=finder)
            chosen = app.find("panel", name="ITENS SELECIONADOS PARA IMPRESSÃO DA ETIQUETA", within=finder)
            app.wait_for("the label list empty", lambda: app.grid_rows(app.find("table", within=chosen)) == [])

            def product_cell():
                """The product's row once the list shows only what the text typed finds (it may be filled
                again meanwhile: its rows are read anew)."""
                for grid in app.find_all("table", within=finder):
                    rows = app.grid_rows(grid)
                    row = next((i for i, r in enumerate(rows) if repriced["CODBARRAS"] in r), None)
                    if row is not None and all(any(typed in cell for cell in r) for r in rows):
                        cell = e2e.Atspi.Table.get_accessible_at(grid.acc, row, 0)
                        return None if cell is None else e2e.Node(cell)
                return None
            app.click(app.wait_for("the product found", product_cell))
            app.press_button("Adicionar", within=finder)
            app.wait_for("the product in the label list", lambda: app.grid_rows(app.find("table", within=chosen)) == [
                [repriced["CODPROD"], repriced["CODBARRAS"], repriced["NMPROD"], repriced["UNIDMED"], money(new_price),
                 "1"]])
            app.press_button("Imprimir", within=finder)
            sheet = app.window(title="CONFIGURAÇÃO DE ETIQUETA")
            app.activate(sheet)
            count = app.find("spin button", within=sheet)
            app.click(count)
            app.key("ctrl+a")
            app.type(str(LABELS))
            app.press_button("Aplicar", within=sheet)
            app.find("label", name="Concluído!", within=sheet)
            app.press_button("Gerar etiquetas", within=sheet)
            preview = app.window(title="pprEtiquetas")
            app.activate(preview)
            # The tool button's action waits in the file dialog: a click of the mouse, as a person does.
            app.click(app.find("push button", name="Salvar como PDF", within=preview))
            saving = app.window(title="Salvar como PDF")
            app.activate(saving)
            app.wait_for("the file name box", lambda: next(
                (n for n in app.find_all("text", within=saving) if n.focused), None))
            app.key("ctrl+a")
            app.type(labels_pdf)
            app.key("Return")
            app.gone(saving, "the file dialog")
            app.activate(preview)
            app.key("Escape")
            app.gone(preview, "the labels' preview")
            app.activate(sheet)
            app.press_button("Fechar", within=sheet)
            app.gone(sheet, "the label sheet")
            app.activate(finder)
            app.key("Escape")
            app.gone(finder, "the label list")
            check(os.path.isfile(labels_pdf), f"no labels in {labels_pdf}")
            text = subprocess.run(["pdftotext", labels_pdf, "-"], capture_output=True, text=True, check=True).stdout
            check_equal((text.count(repriced["NMPROD"]), text.count(money(new_price)), text.count(money(old_price))),
                        (LABELS, LABELS, 0), "the labels' product names, new prices and old prices")
            check_equal(first_row_barcodes(labels_pdf, os.path.join(run.artifacts, "etiqueta")),
                        [[repriced["CODBARRAS"]]] * LABELS, "the barcodes decoded in each label of the first row")

        # ------------------------------------------------------- closing the shift
        with run.step("closing (Ctrl+Alt+F): Prévia, Finalizar, the report line by line", app):
            app.activate(main_window)
            app.key("ctrl+alt+f")
            closing = app.window(title="Fechamento do Caixa aberto em: " + short_date(today))
            app.activate(closing)
            app.press_button("Prévia", within=closing)
            app.find("label", name="Concluído.", within=closing)
            app.press_button("Finalizar", within=closing)
            app.expect_message("Informação", "Caixa finalizado com sucesso!")
            pane = app.find("text", within=closing)
            got = pane.text.replace("\r", "").split("\n")
            while got and got[-1] == "":
                got.pop()
            closing_line = next((line for line in got if line.startswith("DATA FECHAMENTO")), "")
            m = re.fullmatch(r"DATA FECHAMENTO\.{6}: (\d\d/\d\d/\d{4}) (\d\d:\d\d:\d\d)", closing_line)
            check(m is not None and m.group(1) == short_date(today), f"the closing date line: {closing_line!r}")
            closing_time = m.group(2)
            check_equal(got, books.closing_report(company, shift, shop.register, opened_at, ADMIN, closing_line),
                        "the closing report")
            closing_pdf = os.path.join(root, "tmp", "FechamentoCaixa.pdf")
            app.activate(closing)
            app.press_button("Imprimir", within=closing)
            app.expect_message("Informação", "Relatório de fechamento do caixa salvo em:\r\n" + closing_pdf)
            app.gone(closing, "the closing screen")
            check_equal(pdf_lines(closing_pdf), words_lines(got), "the closing report printed")

        # ------------------------------------------------- the sales reports of the shift
        # Every sale was made before the new price: each item costs what its product cost then.
        with run.step(f"profit report of shift {shift}, on screen and printed", app):
            app.choose_menu(main_window, "Relatórios", "Relatório de Lucro Em Vendas (BETA)")
            profits = app.window(title="RELATÓRIO DE LUCRO EM VENDAS")
            app.activate(profits)
            value = field_after(profits, "Informe o Turno:")
            app.click(value)
            app.wait_focus(value)
            app.type(shift)
            app.press_button("Localizar", within=profits)
            app.find("label", name=f"{len(books.items)} registro(s) localizado(s).", within=profits)
            app.press_button("Analisar", within=profits)
            app.find("label", name="Concluído.", within=profits)
            got = pane_lines(app, profits, "RELATÓRIO DE LUCRO OBTIDO")
            check_lines(got, books.profit_report(company, shift, unit_costs, today), "the profit report")
            profit_pdf = os.path.join(root, "tmp", "RelatorioLucro.pdf")
            app.press_button("Imprimir", within=profits)
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nRelatório salvo em:\r\n" + profit_pdf)
            check_lines(pdf_lines(profit_pdf), words_lines(got), "the profit report printed")
            app.activate(profits)
            app.key("Escape")
            app.gone(profits, "the profit report screen")
        with run.step(f"products-sold report of shift {shift}, on screen and printed", app):
            app.choose_menu(main_window, "Relatórios", "Produtos", "Relatório de Produtos Vendidos")
            products_sold = app.window(title="RELATÓRIO DE PRODUTOS VENDIDOS")
            app.activate(products_sold)
            app.click(app.find("radio button", name="0 - Turno", within=products_sold))
            value = field_after(products_sold, "Informe o Turno:")
            app.click(value)
            app.wait_focus(value)
            app.type(shift)
            app.press_button("Analisar", within=products_sold)
            sold_pdf = os.path.join(root, "tmp", "ProdutosVendidos.pdf")
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nRelatório salvo em:\r\n" + sold_pdf)
            got = pane_lines(app, products_sold, "RELATÓRIO DE PRODUTOS VENDIDOS")
            check_lines(got, books.products_sold_report(company, shift), "the products-sold report")
            check_lines(pdf_lines(sold_pdf), words_lines(got), "the products-sold report printed")
            app.activate(products_sold)
            app.key("Escape")
            app.gone(products_sold, "the products-sold report screen")
        with run.step("backup of the database (Manutenção > Cópia de Segurança)", app):
            app.choose_menu(main_window, "Manutenção", "Cópia de Segurança da Base de Dados")
            backup = app.window(title="CÓPIA DE SEGURANÇA DA BASE DE DADOS (BACKUP)")
            app.activate(backup)
            backup_file = app.find("text", name="Destino do arquivo", within=backup).text
            check(backup_file.startswith(os.path.join(root, "Backups") + os.sep), f"the backup goes to {backup_file!r}")
            app.press_button("Copiar Base de Dados", within=backup)
            progress = app.window(title="Iniciar Cópia de Segurança")
            app.activate(progress)
            app.press_button("Iniciar", within=progress)
            app.expect_message("Informação", "Backup concluído!!!", timeout=90)
            app.activate(progress)
            app.press_button("Fechar", within=progress)
            app.gone(progress, "the backup's progress")
            app.activate(backup)
            app.press_button("Fechar", within=backup)
            app.gone(backup, "the backup screen")
        run.end_program(app)

        # -------------------------------------------------- the month in the databases
        with run.step("sales, receivables, cash entries and stock in the databases"):
            sales = shop.server.query("select NRVENDA, CODPROD, QTD, VLTOTALCOBRADO, TPPGTO, coalesce(CANCELADO, 0) CANCELADO from VENDAS "
                                      f"where NRAFCAIXA = {int(shift)} order by NRCAD")
            check_equal([(r["NRVENDA"], r["CODPROD"], thousandths_of(r["QTD"]), cents_of(r["VLTOTALCOBRADO"]),
                          r["TPPGTO"], r["CANCELADO"]) for r in sales],
                        [(credit_sale, credit_product["CODPROD"], 3000, credit_total, "À Prazo", "0"),
                         (presale_sale, returned["CODPROD"], 2000, presale_total, "Dinheiro", "0"),
                         (exchange_sale, taken["CODPROD"], 1000, difference, "Dinheiro", "0"),
                         (cash_sale, cash_product["CODPROD"], 2000, cash_total, "Dinheiro", "1")],
                        "the shift's sales")
            receivables = shop.server.query("select CODCAR, NRDOC, NRPARC, VLCAR, VLPG, SLDDEV, SITCAR, DTVENC, "
                                            "CODLANCCAIXA from CAR "
                                            f"where NRAFCAIXA = {int(shift)} order by NRPARC")
            check_equal([(r["NRDOC"], r["NRPARC"], cents_of(r["VLCAR"]), cents_of(r["VLPG"] or "0"),
                          cents_of(r["SLDDEV"]), r["SITCAR"], r["DTVENC"]) for r in receivables],
                        [(credit_sale, str(k + 1), instalment, instalment if k == 0 else 0,
                          0 if k == 0 else instalment, "FECHADA" if k == 0 else "ABERTA", sql_day(d))
                         for k, d in enumerate(credit_dues)], "the credit sale's receivables")
            check_equal(receivables[0]["CODLANCCAIXA"], settlement_trail, "the paid instalment's cash entry")
            cash_rows = shop.server.query("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC from CAIXA "
                                          f"where NRAFCAIXA = {int(shift)} order by CODLANC")
            check_equal([(r["TPLANC"], cents_of(r["VLLANC"]), r["DESCRLANC"], r["TPDOC"], r["NRDOC"])
                         for r in cash_rows],
                        [("Entrada", books.opening, "SALDO INICIAL", "Abertura do Caixa", shift)] + books.cash_rows,
                        "the shift's cash entries")
            check_equal(stocks(shop, products), {c: q + books.stock.get(c, 0) for c, q in stock_before.items()},
                        "the stock of the products (code: thousandths)")
            check_equal(shop.server.query(f"select SIT_PED, VL_TOT_PED, VL_TOT_QTD_FORN, FORMA_PGTO, NR_DOC "
                                          f"from PEDCOMPRAS where COD_PED = {int(order_code)}"),
                        [{"SIT_PED": "FECHADO", "VL_TOT_PED": decimal(order_total),
                          "VL_TOT_QTD_FORN": decimal(order_total), "FORMA_PGTO": "Crediário",
                          "NR_DOC": delivery_doc}], "the purchase order")
            payables = shop.server.query("select NRPARCATU, TOTPARC, VLCAP, SLDDEV, SITCAP, DTVENC, CODFORN, NRAFCAIXA "
                                         f"from CAP where TPDOC = 'Código do Pedido' and NRDOC = '{order_code}' "
                                         "order by NRPARCATU")
            check_equal([tuple(r.values()) for r in payables],
                        [(str(k + 1), "2", decimal(payable_instalment), decimal(payable_instalment), "ABERTA",
                          sql_day(d), supplier["CODFORN"], shift) for k, d in enumerate(payable_dues)],
                        "the order's payables")
            check_equal([tuple(r.values()) for r in shop.server.query(
                f"select TPMOV, CODPROD, QTD, MOTIVO from AJESTQ where DATA = '{sql_day(today)}' order by NRCAD")],
                        [("Saída", consigned["CODPROD"], f"{consigned_units}.000", "Consignação Interna"),
                         ("Entrada", consigned["CODPROD"], f"{consigned_units - sold_units}.000", "Consignação Interna"),
                         ("Saída", adjusted["CODPROD"], "4.000", "AVARIA")],
                        "the stock movements: the consignment's and the adjustment")
            check_equal(thousandths_of(shop.server.value(
                f"select TROCADO from VENDAS where NRVENDA = {int(presale_sale)}")), 1000, "the quantity exchanged")
            check_equal(shop.server.query(f"select distinct trim(SITUACAO) SITUACAO, NRDAVENDA from PREVENDA "
                                          f"where NRPREVENDA = {int(presale_number)}"),
                        [{"SITUACAO": "FECHADA", "NRDAVENDA": presale_sale}], "the pre-sale closed by its sale")
            cheque = shop.server.query("select COD_CHQ, VL_CHQ, NM_EMIT, COD_EMIT, SITUACAO_CHEQUE, NRAFCAIXA "
                                       f"from CHQCLI where NR_CHEQUE = {cheque_number}")
            cheque_code = cheque[0]["COD_CHQ"] if cheque else None
            check_equal(cheque, [{"COD_CHQ": cheque_code, "VL_CHQ": decimal(cheque_value), "NM_EMIT": customer["NMCLI"],
                                  "COD_EMIT": customer["CODCLI"], "SITUACAO_CHEQUE": "DEPOSITADO EM CONTA",
                                  "NRAFCAIXA": shift}], "the cheque")
            # The bank entry names the cheque by its registry code.
            check_equal(shop.server.query("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NR_CONTA from LANCCB "
                                          f"where NRAFCAIXA = {int(shift)} order by ID_LANC"),
                        [{"TP_LANC": "Entrada", "VL_LANC": decimal(cheque_value),
                          "DESCR_LANC": "DEPÓSITO DE CHEQUE RECEBIDO", "TP_DOC": "Nº do Cheque",
                          "NR_DOC": cheque_code, "NR_CONTA": bank_account}],
                        "the shift's bank entries")
            check_equal([(r["STATUS"], r["CODCLI"], cents_of(r["VLTOTALVENDIDO"])) for r in shop.server.query(
                f"select STATUS, CODCLI, VLTOTALVENDIDO from CONSIG where CODCAD = {int(consignment)}")],
                        [("Finalizada", customer["CODCLI"], consigned_sold)], "the consignment")
            check_equal([(thousandths_of(r["QTD"]), thousandths_of(r["QTDVENDIDA"])) for r in shop.server.query(
                f"select QTD, QTDVENDIDA from ITENSCONSIG where CODCONSIG = {int(consignment)}")],
                        [(consigned_units * 1000, sold_units * 1000)], "the consigned item")
            closed = shop.server.query(f"select HR_FECH, VL_FECH from AFCAIXA where COD_AFCAIXA = {int(shift)}")
            check_equal([(r["HR_FECH"], cents_of(r["VL_FECH"])) for r in closed],
                        [(closing_time + ".0000", books.opening + books.entries - books.exits)], "the closed shift")
        with run.step("the new price and its history row in the database"):
            history = shop.server.query(
                "select CODCAD, VLCOMP_ANT, VLCOMP_NV, VLCT_ANT, VLCT_NV, VLV_TB1_ANT, VLV_TB1_NV, DTNV, USUARIONV "
                f"from HISTPROD where CODPROD = {int(repriced['CODPROD'])}")
            check(len(history) == 1, f"the product's price history: {history}")
            check_equal([(cents_of(r["VLCOMP_ANT"]), cents_of(r["VLCOMP_NV"]), cents_of(r["VLCT_ANT"]),
                          cents_of(r["VLCT_NV"]), cents_of(r["VLV_TB1_ANT"]), cents_of(r["VLV_TB1_NV"]), r["DTNV"],
                          r["USUARIONV"]) for r in history],
                        [(old_purchase, new_purchase, unit_costs[repriced["CODPROD"]], new_cost, old_price, new_price,
                          sql_day(today), ADMIN)], "the price history row")
            check_equal([(cents_of(r["VLCOMPRA"]), cents_of(r["VLTC"]), cents_of(r["VLVENDA"]), r["TEMAJUSTE"],
                          r["CODHIST"]) for r in shop.server.query(
                "select VLCOMPRA, VLTC, VLVENDA, TEMAJUSTE, CODHIST from PRODUTO "
                f"where CODPROD = {int(repriced['CODPROD'])}")],
                        [(new_purchase, new_cost, new_price, "1", history[0]["CODCAD"])], "the product repriced")
            original = {table: shop.server.query(f"select * from {table} order by 1") for table in RESTORED_TABLES}

        # ------------------------------------------- the backup restored through the program
        app = run.launch([args.balcora], program_env, log_name="balcora-2.log")
        with run.step("the administrator logs in again", app):
            main_window = app.log_in(ADMIN, ADMIN_PASSWORD)
        with run.step(f"backup {os.path.basename(backup_file)} restored (Manutenção > Restaurar)", app):
            app.choose_menu(main_window, "Manutenção", "Restaurar Cópia de Segurança da Base de Dados")
            restoring = app.window(title="RESTAURAÇÃO DA BASE DE DADOS")
            app.activate(restoring)
            app.press_button("Selecionar", within=restoring)
            chooser = app.window(title="RESTAURAR CÓPIA DE SEGURANÇA DA BASE")
            app.activate(chooser)
            files = app.find("list", within=chooser)
            app.click(app.wait_for("the backup listed", lambda: next(
                (n for n in files.children() if n.name == os.path.basename(backup_file)), None)))
            app.press_button("Ok", within=chooser)
            app.gone(chooser, "the backup chooser")
            app.activate(restoring)
            app.wait_text(app.find("text", within=restoring), backup_file, what="the backup chosen")
            app.press_button("Restaurar", within=restoring)
            app.expect_message("Atenção", "Os registros atuais do Banco de Dados serão substituídos pelos registros "
                               "do arquivo selecionado.\rAntes de prosseguir, certifique-se de que nenhuma "
                               "máquina cliente esteja conectada ao banco!\rDeseja prosseguir?", button="Sim")
            progress = app.window(title="Restauração de Cópia de Segurança")
            app.activate(progress)
            app.press_button("Iniciar", within=progress)
            app.expect_message("Informação",
                               "Restauração concluída com sucesso!!!\rO Sistema terá que ser reiniciado.", timeout=90)
            app.activate(progress)
            app.press_button("Fechar", within=progress)
            try:
                code = app.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                raise e2e.StepFailed("the program did not end after the restore") from None
            check_equal(code, 0, "the program's exit code after the restore")
        with run.step("the restored database holds what the original held"):
            for table, rows in original.items():
                check_rows(shop.server.query(f"select * from {table} order by 1"), rows, f"{table} restored")
            report = glob.glob(os.path.join(root, "Backups", "RelRes_*.txt"))
            check(len(report) == 1, f"the restore reports: {report}")
            with open(report[0], encoding="utf-8") as f:
                check_equal(f.read().splitlines()[:2], ["Balcora v1.5", "Relatório de Restauração da Base de Dados"],
                            "the restore report's heading")


if __name__ == "__main__":
    e2e.main_guard(main)
