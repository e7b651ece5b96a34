#!/usr/bin/python3
"""Scenario "pré-venda": a quote made at the counter, printed, rung up at the till and paid.

On the server machine of the demo shop the cashier takes a pre-sale for a
customer (two items, one of them "QTD*CÓDIGO"), saves it and shows its print
(pprPreVenda); the stock is not touched. Then the shift is opened, the sale
screen loads the pre-sale with F10, finishing opens with the pre-sale's
payment kind and customer, and the sale is paid in cash. At the end the
databases hold the sale once, the pre-sale closed by it and the stock taken
once.

    pre_venda.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \\
                 --work /tmp/pre-venda [--display :0]
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal, plain_breaks  # noqa: E402
from um_dia_de_loja import (CASHIER, CASHIER_PASSWORD, MAIN_TITLE, SALE_TITLE, Shop, cents_of,  # noqa: E402
                            money, one_shop_scenario, thousandths_of, times_price)

PRESALE_TITLE = "PRÉ-VENDA"


def field(app, window, caption):
    return app.find("text", name=caption, within=window)


def press_on(run, app, window, key, what):
    """A key that closes the window."""
    app.activate(window)
    run.desktop.key(key)
    app.gone(window, what)


def main():
    args, run, root, env, program_env = one_shop_scenario(deadline=240)
    with run:
        with run.step("demo shop and what it holds"):
            shop = Shop(args.admin, root, env)
            products = shop.product("UNIDMED = 'UN' and QTDESTATU >= 20 and CODBARRAS starting with '789'")[:2]
            check(len(products) == 2, "the demo shop lacks products to quote")
            quoted = [(products[0], 3000), (products[1], 1000)]
            customer = shop.server.query("select first 1 CODCLI, NMCLI from CLIENTE order by CODCLI")[0]
            stock_before = {p["CODPROD"]: shop.stock(p["CODPROD"]) for p, _ in quoted}
            number = int(shop.server.value("select gen_id(NRPREVENDA, 0) from RDB$DATABASE")) + 1
            total = sum(times_price(q, cents_of(p["VLVENDA"])) for p, q in quoted)
            register_no = shop.server.value(f"select NRCAD from CADCAIXAS where NM_CAIXA = '{shop.register}'")
            counter = int(shop.local.value("select NRVENDA from NRVENDA"))
            sale_number = f"{int(shop.machine)}{int(register_no)}{counter + 1}"

        app = run.launch([args.balcora], program_env)
        with run.step("cashier logs in", app):
            main_window = app.log_in(CASHIER, CASHIER_PASSWORD)

        # ----------------------------------------------------------- the quote
        with run.step("pre-sale screen (Movimentos > Pré Venda)", app):
            app.activate(main_window)
            app.click(app.find("menu item", name="Movimentos", within=main_window))
            app.click(app.find("menu item", name="Pré Venda", within=main_window))
            presale = app.window(title=PRESALE_TITLE)
            app.activate(presale)
        with run.step("Nova Pré-Venda, the price table", app):
            app.press_button("Nova Pré-Venda", within=presale)
            tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
            press_on(run, app, tables, "Return", "the price-table choice")
            app.find("label", name=str(number), within=presale)
            app.find("label", name="Inclusão", within=presale)
        with run.step(f"customer {customer['CODCLI']}", app):
            app.activate(presale)
            code = field(app, presale, "Código")
            app.click(code)
            app.wait_focus(code)
            run.desktop.type(str(customer["CODCLI"]))
            run.desktop.key("Tab")
            app.wait_text(field(app, presale, "Nome do Cliente"), customer["NMCLI"], what="the customer's name")
        with run.step("two items, one as QTD*CÓDIGO", app):
            entry = field(app, presale, "Localização rápida de item")
            app.click(entry)
            app.wait_focus(entry)
            run.desktop.type(f"3*{quoted[0][0]['CODBARRAS']}")
            run.desktop.key("Return")
            app.find("label", name="1 item(ns)", within=presale)
            app.wait_focus(entry)
            run.desktop.type(quoted[1][0]["CODBARRAS"])
            run.desktop.key("Return")
            app.find("label", name="2 item(ns)", within=presale)
            app.wait_text(field(app, presale, "Total a Pagar"), money(total), what="the total to pay")
        with run.step("Salvar (F7)", app):
            run.desktop.key("F7")
            app.expect_message("Informação", plain_breaks(f"Cadastro efetuado com sucesso!\r\rPré-Venda: {number}\r"
                                                          "Forma de Pgto.: Dinheiro"))
        with run.step("Imprimir (F10): pprPreVenda on screen", app):
            app.activate(presale)
            run.desktop.key("F10")
            preview = app.window(title="PRÉ-VENDA / ORÇAMENTO")
            press_on(run, app, preview, "Escape", "the pre-sale's print preview")
        with run.step("Esc leaves the pre-sale screen; the stock is untouched", app):
            press_on(run, app, presale, "Escape", "the pre-sale screen")

        # ------------------------------------------------------ at the till
        with run.step("shift opening", app):
            app.activate(main_window)
            run.desktop.key("ctrl+alt+a")
            opening = app.window(title="Balcora", role="dialog")
            app.activate(opening)
            app.wait_focus(app.find("text", name="Saldo Inicial do Caixa:", within=opening))
            run.desktop.key("Return")
            app.wait_focus(app.find("push button", name="Confirmar", within=opening))
            run.desktop.key("Return")
            box, _ = app.message_box("Informação")
            press_on(run, app, box, "Return", "the opening message")
            report = app.window(title="RELATÓRIO DE ABERTURA DO CAIXA")
            press_on(run, app, report, "Escape", "the opening report")
        with run.step("sale screen, F10: the pre-sale search", app):
            app.activate(main_window)
            run.desktop.key("ctrl+v")
            sale = app.window(title=SALE_TITLE)
            app.activate(sale)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
            run.desktop.key("F10")
            search = app.window(title="LOCALIZAR PRÉ-VENDA")
            app.activate(search)
            app.find("push button", name="Adicionar Item na Pré-Venda", within=search)
            listed = app.grid_rows(app.find("table", within=search))
            check_equal([r[0] for r in listed], [str(number)] * 2, "the pre-sale's rows listed")
        with run.step("Selecionar: the pre-sale becomes the sale", app):
            app.press_button("Selecionar", within=search)
            app.gone(search, "the pre-sale search")
            app.activate(sale)
            app.find("label", name="*****VENDA EM ANDAMENTO*****", within=sale)
            app.find("label", name=money(total), within=sale)
        with run.step("F7: finishing with the pre-sale's payment kind and customer", app):
            run.desktop.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            kinds = app.find("combo box", within=fin)
            app.wait_for("the payment kind of the pre-sale", lambda: kinds.name == "0 - Dinheiro" or any(
                c.name == "0 - Dinheiro" and c.has_state(e2e.Atspi.StateType.SELECTED)
                for child in kinds.children() for c in child.children()))
            boxes = [n.text for n in app.find_all("text", within=fin)]
            check(str(customer["CODCLI"]) in boxes and customer["NMCLI"] in boxes,
                  f"the pre-sale's customer is not preset: {boxes}")
        tendered = (total // 1000 + 1) * 1000
        with run.step(f"tendered {money(tendered)}, Ok, Sim", app):
            app.activate(fin)
            given = field(app, fin, "Dinheiro........:")
            app.click(given)
            app.wait_focus(given)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(tendered, False))
            app.wait_for("the change", lambda: field(app, fin, "Troco...........:").text == money(tendered - total))
            app.press_button("Ok", within=fin)
            app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                               "\r\nDeseja prosseguir?", button="Sim")
            app.expect_message("Informação", "Venda finalizada")
        with run.step("Imprimir, Encerrar", app):
            app.activate(fin)
            app.press_button("Imprimir", within=fin)
            box, text = app.message_box("Informação")
            check(text.startswith("Nenhuma impressora instalada."), f"the receipt message reads {text!r}")
            press_on(run, app, box, "Return", "the receipt message")
            app.activate(fin)
            app.press_button("Encerrar", within=fin)
            app.expect_message("Informação", "Venda encerrada!")
            app.gone(fin, "the finishing screen")
            app.activate(sale)
            app.find("label", name="*****CAIXA LIVRE*****", within=sale)
            run.desktop.key("Escape")
            app.gone(sale, "the sale screen")
        run.end_program(app)

        with run.step("the quote and its sale in the databases"):
            rows = shop.server.query(f"select SITUACAO, NRDAVENDA, QTD from PREVENDA where NRPREVENDA = {number} "
                                     "order by NRCAD")
            check_equal([(r["SITUACAO"].strip(), r["NRDAVENDA"]) for r in rows], [("FECHADA", sale_number)] * 2,
                        "the pre-sale closed by its sale")
            sold = shop.server.query(f"select CODPROD, QTD, VLTOTALCOBRADO from VENDAS where NRVENDA = {sale_number} "
                                     "order by NRCAD")
            check_equal([(str(r["CODPROD"]), thousandths_of(r["QTD"])) for r in sold],
                        [(str(p["CODPROD"]), q) for p, q in quoted], "the sale's items, once")
            check_equal(sum(cents_of(r["VLTOTALCOBRADO"]) for r in sold), total, "the sale's total")
            for p, q in quoted:
                check_equal(shop.stock(p["CODPROD"]), stock_before[p["CODPROD"]] - q, f"stock of {p['NMPROD']}")
            check_equal(shop.server.value("select count(*) from RESERVAS_ESTQ"), "0", "reservations left")
            check_equal(shop.local.value("select count(*) from VENDASTMP"), "0", "items left in progress")


if __name__ == "__main__":
    e2e.main_guard(main)
