#!/usr/bin/python3
"""Scenario "troca de mercadoria": a customer brings back an item and takes another.

On the demo shop's server machine the cashier logs in, opens the shift and
sells two units of a product in cash; then, in "Troca de Mercadorias", finds
that sale, gives one unit back, takes a dearer product and pays the
difference in cash; the receipt of the new sale and the return note go to
PDFs (no printer), read back; at the end the databases hold the returned
quantity on the earlier sale (TROCADO), the stock of both products, the new
sale, its cash entry and the exchange's rows.

    troca_de_mercadoria.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \
                           --work /tmp/troca [--display :0]
"""

import argparse
import os
import shutil
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal  # noqa: E402
from um_dia_de_loja import (Shop, cents_of, choose, field_after, money, pdf_lines,  # noqa: E402
                            thousandths_of)

CASHIER, CASHIER_PASSWORD = "caixa", "caixa123"
SALE_TITLE = "Balcora - VENDAS"


def collapsed(lines):
    return [" ".join(line.split()) for line in lines if line.strip()]


def find_earlier_sale(app, troca, number):
    """The exchange's sale chosen through "..." and LOCALIZAR VENDAS by its number."""
    app.activate(troca)
    app.click(app.find("push button", name="...", within=troca))
    finder = app.window(title="LOCALIZAR VENDAS")
    app.activate(finder)
    choose(app, app.find_all("combo box", within=finder)[0], "0-Nº da Venda")
    value = field_after(finder, "Valor de Pesquisa:")
    app.click(value)
    app.wait_focus(value)
    app.type(number)
    app.press_button("Localizar", within=finder)
    app.wait_for("the sale's row", lambda: len(app.grid_rows(app.find("table", within=finder))) == 1)
    app.press_button("Selecionar", within=finder)
    app.gone(finder, "the sales search")
    app.activate(troca)
    app.find("label", name=number, within=troca)


def log_in_and_open_the_shift(run, app):
    with run.step("cashier logs in", app):
        main_window = app.log_in(CASHIER, CASHIER_PASSWORD)
    with run.step("shift opened", app):
        app.open_shift(main_window)
    return main_window


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--balcora", required=True)
    ap.add_argument("--admin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--display", help="a visible X server to run on (default: a private virtual one)")
    ap.add_argument("--deadline", type=int, default=300, help="seconds the whole run may take")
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
    with run:
        with run.step("demo shop: the product sold and a dearer one to take"):
            shop = Shop(args.admin, root, env)
            products = shop.product("UNIDMED = 'UN' and QTDESTATU >= 20 and CODBARRAS starting with '789' "
                                    "and VLVENDA > 1")
            sold = products[0]
            taken = next(p for p in products if cents_of(p["VLVENDA"]) > cents_of(sold["VLVENDA"]))
            register_no = shop.server.value(f"select NRCAD from CADCAIXAS where NM_CAIXA = '{shop.register}'")
            counter = int(shop.local.value("select NRVENDA from NRVENDA"))
            sale_number = f"{int(shop.machine)}{int(register_no)}{counter + 1}"
            new_sale = f"{int(shop.machine)}{int(register_no)}{counter + 2}"
            last_exchange = shop.server.query("select NRTROCA from NRTROCA")
            exchange = (int(last_exchange[0]["NRTROCA"]) if last_exchange else 0) + 1
            stock_before = {p["CODPROD"]: shop.stock(p["CODPROD"]) for p in (sold, taken)}
            price_sold, price_taken = cents_of(sold["VLVENDA"]), cents_of(taken["VLVENDA"])
            difference = price_taken - price_sold

        app = run.launch([args.balcora], program_env)
        main_window = log_in_and_open_the_shift(run, app)

        # ----------------------------------------------- the sale: 2 units in cash
        with run.step(f"sale of 2 x {sold['NMPROD']!r}", app):
            app.activate(main_window)
            run.desktop.key("ctrl+v")
            sale = app.window(title=SALE_TITLE)
            app.activate(sale)
            app.wait_focus(app.find("push button", name="Iniciar Venda", within=sale))
            run.desktop.key("Return")
            tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
            app.activate(tables)
            run.desktop.key("Return")
            app.gone(tables, "the price-table choice")
            app.activate(sale)
            check_equal(app.focused_field().role, "text", "the widget with the focus")
            run.desktop.type(f"2*{sold['CODBARRAS']}")
            run.desktop.key("Return")
            grid = app.find("table", within=sale)
            app.wait_for("the item row", lambda: len(app.grid_rows(grid)) == 1)
        with run.step("the sale paid in cash and closed", app):
            run.desktop.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            app.activate(fin)
            choose(app, app.find("combo box", within=fin), "0 - Dinheiro")
            given = app.find("text", name="Dinheiro........:", within=fin)
            app.click(given)
            app.wait_focus(given)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(2 * price_sold, False))
            run.desktop.key("Return")
            app.press_button("Ok", within=fin)
            app.expect_message("Pergunta", "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda."
                               "\r\nDeseja prosseguir?", button="Sim")
            app.expect_message("Informação", "Venda finalizada")
            app.press_button("Imprimir", within=fin)
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n"
                               + os.path.join(root, "tmp", f"Cupom-{sale_number}.pdf"))
            app.press_button("Encerrar", within=fin)
            app.expect_message("Informação", "Venda encerrada!")
            app.gone(fin, "the finishing screen")
            app.activate(sale)
            run.desktop.key("Escape")
            app.gone(sale, "the sale screen")

        # ------------------------------------------------------------ the exchange
        with run.step("Movimentos > Troca de Mercadorias, Iniciar, Tabela I", app):
            app.activate(main_window)
            app.click(app.find("menu item", name="Movimentos", within=main_window))
            app.click(app.find("menu item", name="Troca de Mercadorias", within=main_window))
            troca = app.window(title="TROCA DE MERCADORIA")
            app.activate(troca)
            app.press_button("Iniciar", within=troca)
            tables = app.window(title="SELECIONE A TABELA DE PREÇOS")
            app.activate(tables)
            run.desktop.key("Return")
            app.gone(tables, "the price-table choice")
            app.find("label", name="Tabela I", within=troca)
            app.find("label", name=str(exchange), within=troca)
        with run.step(f"the earlier sale {sale_number} found through LOCALIZAR VENDAS", app):
            find_earlier_sale(app, troca, sale_number)
            app.find("label", name=money(2 * price_sold), within=troca)
        with run.step(f"1 x {sold['NMPROD']!r} given back", app):
            barcode = app.find_all("text", name="Cód. Barras:", within=troca)[0]
            app.wait_focus(barcode)
            run.desktop.type(sold["CODBARRAS"])
            run.desktop.key("Return")
            quantity = app.find_all("text", name="Qtde.", within=troca)[0]
            app.wait_focus(quantity)
            run.desktop.type("1")
            app.press_button("Confirmar", within=troca)
            app.expect_message("Informação", "Item adicionado com sucesso!")
        with run.step(f"1 x {taken['NMPROD']!r} taken", app):
            app.activate(troca)
            barcode = app.find_all("text", name="Cód. Barras:", within=troca)[1]
            app.click(barcode)
            app.wait_focus(barcode)
            run.desktop.type(taken["CODBARRAS"])
            run.desktop.key("Return")
            quantity = app.find_all("text", name="Qtde.", within=troca)[1]
            app.wait_focus(quantity)
            run.desktop.type("1")
            app.press_button("Confirmar", within=troca)
            app.expect_message("Informação", "Item adicionado com sucesso!")
            app.activate(troca)
            app.find("label", name=money(difference), within=troca)
        receipt_pdf = os.path.join(root, "tmp", f"Cupom-{new_sale}.pdf")
        note_pdf = os.path.join(root, "tmp", f"ComprovanteDevolucao-{exchange}.pdf")
        with run.step("Finalizar (F7): the difference paid in cash", app):
            run.desktop.key("F7")
            fin = app.window(title="FINALIZAÇÃO DE VENDA")
            app.activate(fin)
            given = app.find("text", name="Dinheiro........:", within=fin)
            app.click(given)
            app.wait_focus(given)
            run.desktop.key("ctrl+a")
            run.desktop.type(money(difference, False))
            app.press_button("Ok", within=fin)
            app.expect_message("Atenção", "Troca finalizada com sucesso!")
        with run.step("Imprimir and Encerrar: the receipt and the return note to PDFs", app):
            app.press_button("Imprimir", within=fin)
            app.expect_message("Informação", "Nenhuma impressora instalada.\r\nCupom salvo em:\r\n" + receipt_pdf)
            app.press_button("Encerrar", within=fin)
            app.expect_message("Pergunta", "Deseja imprimir também o Comprovante de Devolução?", button="Sim")
            app.expect_message("Informação",
                               "Nenhuma impressora instalada.\r\nComprovante de devolução salvo em:\r\n" + note_pdf)
            app.gone(fin, "the exchange finishing")
            app.activate(troca)
            app.wait_for("Iniciar enabled again", lambda: app.find("push button", name="Iniciar", within=troca).enabled)
            run.desktop.key("Escape")
            app.gone(troca, "the exchange screen")
        with run.step("the receipt and the return note read back", app):
            receipt = pdf_lines(receipt_pdf)
            for line in ["CUPOM NÃO FISCAL", f"SUB-TOTAL {money(price_taken, False)}",
                         f"*DESCONTO {money(price_sold, False)}", f"TOTAL {money(difference, False)}",
                         f"* Desconto referente à Troca {exchange}", "Documento sem valor fiscal."]:
                check(line in receipt, f"{line!r} not in the receipt: {receipt}")
            check(any(line.startswith(f"VENDA Nº: {new_sale} ") for line in receipt), f"sale line: {receipt}")
            check(any(line.startswith(f"001 {taken['CODBARRAS']} ") for line in receipt), f"item line: {receipt}")
            note = pdf_lines(note_pdf)
            for line in ["COMPROVANTE DE DEVOLUÇÃO", f"VENDA ORIGINAL: {sale_number}",
                         f"TOTAL {money(price_sold, False)}", f"VENDEDOR: {CASHIER}"]:
                check(line in note, f"{line!r} not in the return note: {note}")
            check(any(line.startswith(f"TROCA Nº: {exchange} ") for line in note), f"exchange line: {note}")
            check(any(line.startswith(f"001 {sold['CODBARRAS']} ") for line in note), f"item line: {note}")

        with run.step("program ended", app):
            run.end_program(app)
        with run.step("the exchange in the databases"):
            rows = shop.server.query(f"select QTD, TROCADO from VENDAS where NRVENDA = {int(sale_number)}")
            check_equal([(thousandths_of(r["QTD"]), thousandths_of(r["TROCADO"] or "0")) for r in rows], [(2000, 1000)],
                        "QTD and TROCADO of the earlier sale")
            check_equal(shop.stock(sold["CODPROD"]), stock_before[sold["CODPROD"]] - 1000, "stock of the product given back")
            check_equal(shop.stock(taken["CODPROD"]), stock_before[taken["CODPROD"]] - 1000, "stock of the product taken")
            new_rows = shop.server.query(f"select CODPROD, VLTOTALCOBRADO, TPPGTO, VLPGDIN from VENDAS "
                                         f"where NRVENDA = {int(new_sale)}")
            check_equal([(r["CODPROD"], cents_of(r["VLTOTALCOBRADO"]), r["TPPGTO"], cents_of(r["VLPGDIN"]))
                         for r in new_rows], [(taken["CODPROD"], difference, "Dinheiro", difference)], "the new sale")
            entries = shop.server.query(f"select VLLANC, OBS from CAIXA where NRDOC = '{new_sale}'")
            check_equal([(cents_of(r["VLLANC"]), r["OBS"]) for r in entries],
                        [(difference, f"Diferença referente à troca nº {exchange}")], "the cash entry")
            check_equal(shop.server.value(f"select count(*) from DEVOLUCOES where NRTROCA = {exchange}"), "1",
                        "DEVOLUCOES rows")
            check_equal(shop.server.value(f"select count(*) from TROCA where NRTROCA = {exchange}"), "1", "TROCA rows")


if __name__ == "__main__":
    e2e.main_guard(main)
