#!/usr/bin/python3
"""Scenario "menu completo": every entry of the main menu, chosen with the mouse.

On the server machine of the demo shop the administrator chooses every leaf
of the main menu twice, with the shift closed and then open: each opens its
screen or shows its guard, and none is a placeholder or does nothing. Then
the cashier chooses every leaf with the shift open: each entry the cashier's
group may not open (its access rule in the database) is refused with the
access-denied message, and every other one opens. What each entry showed is
written to the artifacts (menu.txt).

    menu_completo.py --balcora build/src/app/balcora --admin build/tools/admin/balcora-admin \\
                     --work /tmp/menu-completo [--display :0]
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import Atspi, StepFailed, check, check_equal, plain_breaks  # noqa: E402
from um_dia_de_loja import CASHIER, CASHIER_PASSWORD, MAIN_TITLE, Shop, one_shop_scenario  # noqa: E402

ADMIN, ADMIN_PASSWORD = "adm", "adm123"
PLACEHOLDER = "Módulo ainda não disponível nesta versão."
ACCESS_DENIED = plain_breaks("Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de Usuários,\r\n"
                             "você não possui permissão para esta opção.\r\n\r\nEntre em contato com o Administrador "
                             "do sistema!")

# Entries the walk leaves alone, and why.
LEFT_ALONE = {
    ("Cadastros", "Trocar Usuário"): "ends the session: the login that follows is the cashier's part of the walk",
}

# The module whose access right an entry asks (the screen's name without its
# leading "T"), for the entries that ask one.
MODULE = {
    ("Cadastros", "Usuario", "Cadastro de Usuarios"): "FCadUser",
    ("Cadastros", "Fornecedor"): "FCadFornecedor",
    ("Cadastros", "Produto", "Grupo de Produtos"): "FCadGrupo",
    ("Cadastros", "Produto", "Fabricante/Marca"): "FCadFabricante",
    ("Cadastros", "Produto", "Unidade de Venda"): "FCadUnidMed",
    ("Cadastros", "Produto", "Cadastro de Produto"): "FCadProduto",
    ("Cadastros", "Pedido de Compra"): "FCadPedCompras",
    ("Cadastros", "Consignação de Produto"): "FConsig",
    ("Cadastros", "Cliente"): "FCadCliente",
    ("Cadastros", "Caixa"): "FCadCaixas",
    ("Cadastros", "Contas", "À Receber"): "FCadCAR",
    ("Cadastros", "Contas", "À Pagar"): "FCadCAP",
    ("Cadastros", "Contas Bancárias"): "FCadCB",
    ("Cadastros", "Cartões"): "FCadOpCartao",
    ("Cadastros", "Cheques Recebidos"): "FCadCHQCLI",
    ("Movimentos", "Caixa", "Lançamentos do Caixa"): "FCadLancCaixa",
    ("Movimentos", "Caixa", "Fechamento do Caixa"): "FFechCaixa",
    ("Movimentos", "Lcto. em Conta Bancária"): "FCadLancCB",
    ("Movimentos", "Pré Venda"): "FCadPreVenda",
    ("Movimentos", "Fechamento de Contas", "a Receber"): "FBxCAR",
    ("Movimentos", "Fechamento de Contas", "a Pagar"): "FBxCAP",
    ("Movimentos", "Cheque", "Dar baixa em cheque recebido"): "FBxCHQCLI",
    ("Movimentos", "Pedidos", "Dar baixa em pedido de compra"): "FBxPedCompras",
    ("Movimentos", "Pedidos", "Importar NF-e de compra (XML)"): "FImportaNFe",
    ("Movimentos", "Ajuste de estoque"): "FAjusEstq",
    ("Movimentos", "Consignação", "Finalizar Consignação Interna"): "FBxConsigInterna",
    ("Movimentos", "Troca de Mercadorias"): "FTroca",
    ("Movimentos", "Reajuste de Preços de Produtos"): "FAlteraVlProd",
    ("Movimentos", "Cancelamento de Vendas"): "FCancVenda",
    ("Relatórios", "Relatório de Fornecedores"): "FLocFornecedor",
    ("Relatórios", "Produtos", "Relatório de Grupos"): "FLocGrupo",
    ("Relatórios", "Produtos", "Relatório de Fabricante/Marca"): "FLocFabricante",
    ("Relatórios", "Produtos", "Relatório de Produtos"): "FLocProduto",
    ("Relatórios", "Produtos", "Relatório de Produtos Vendidos"): "FRelatProdVend",
    ("Relatórios", "Produtos", "Imprimir Etiquetas de Preços"): "FLocProduto",
    ("Relatórios", "Produtos", "Relatórios complementares"): "FRelatProdOutros",
    ("Relatórios", "Relatório de Clientes"): "FLocCliente",
    ("Relatórios", "Contas", "Relatório de Contas a Receber"): "FLocCar",
    ("Relatórios", "Contas", "Relatório de Contas a Pagar"): "FLocCap",
    ("Relatórios", "Cheques Recebidos"): "FLocCHQCLI",
    ("Relatórios", "Abertura/Fechamento do Caixa"): "FLocAfCaixa",
    ("Relatórios", "Gráfico Fechamento do Caixa"): "FGrafAFCaixa",
    ("Relatórios", "Relatório de Lançamentos do Caixa"): "FLocLancCaixa",
    ("Relatórios", "Relatório de Vendas"): "FLocVendas",
    ("Relatórios", "Relatório de Lançamentos Bancários"): "FLocLancCB",
    ("Relatórios", "Consignação de Produtos"): "FLocConsig",
    ("Manutenção", "Cópia de Segurança da Base de Dados"): "FBackup",
    ("Manutenção", "Restaurar Cópia de Segurança da Base de Dados"): "FRestore",
    ("Configurações", "Janelas"): "FCentralizar",
    ("Configurações", "Definição de Caixa"): "FDefCaixas",
    ("Configurações", "Banco de Dados"): "FIPServidor",
    ("Configurações", "Balança"): "FConfigBal",
    ("Configurações", "Impressora de Cupom"): "FConfigImpCupom",
    ("Configurações", "Balança Serial"): "FConfigBalSerial",
    ("Configurações", "Visor do Cliente"): "FConfigVisor",
}

# Entries the menu keeps out of sight on the server machine.
HIDDEN = {
    ("Relatórios", "Relatório de Pedidos de Compras"),
    ("Configurações", "Local"),
    ("Manutenção", "Base Local", "Realizar manutenção na base local"),  # a client terminal's menu
}

# "Controle de Acesso de Usuários" is for the administrative groups only.
ADMINISTRATIVE = {("Cadastros", "Usuario", "Controle de Acesso de Usuários")}


def popup_of(item):
    return next((c for c in item.children() if c.role == "popup menu"), None)


def menu_leaves(bar):
    """Every leaf of the menu bar as its path of captions, with whether it is enabled."""
    out = []

    def down(node, path):
        for c in node.children():
            if c.role != "menu item":
                continue
            popup = popup_of(c)
            if popup is not None:
                down(popup, path + (c.name,))
            else:
                out.append((path + (c.name,), c.enabled))

    for top in bar.children():
        down(popup_of(top), (top.name,))
    return out


def other_windows(app):
    return [w for w in app.windows() if not (w.role == "frame" and w.name == MAIN_TITLE)]


def close_menus(run, app, main_window):
    for _ in range(4):
        run.desktop.key("Escape")
    time.sleep(0.2)


def choose(run, app, main_window, bar, path):
    """Opens the menus down to the leaf with the mouse and clicks it; says what stood in the way."""
    app.activate(main_window)
    top = app.find("menu item", name=path[0], within=bar)
    app.click(top)
    popup = popup_of(top)
    for name in path[1:]:
        app.wait_for(f"menu {name!r}'s list", lambda: popup.showing, timeout=5)
        item = next((c for c in popup.children() if c.role == "menu item" and c.name == name), None)
        if item is None:
            close_menus(run, app, main_window)
            raise StepFailed(f"no entry {name!r} under {' > '.join(path)}")
        try:
            app.wait_for(f"entry {name!r}", lambda: item.showing, timeout=2)
        except StepFailed:
            close_menus(run, app, main_window)
            return "hidden"
        if not item.enabled:
            close_menus(run, app, main_window)
            return "disabled"
        app.click(item)
        popup = popup_of(item)
    return "chosen"


def message_text(box):
    return "\n".join(n.name for n in e2e.walk(box) if n.role == "label" and n.name)


def press_first(app, box, names):
    buttons = {b.name: b for b in app.find_all("push button", within=box)}
    for n in names:
        if n in buttons:
            buttons[n].press()
            return n
    raise StepFailed(f"message box without any of {names}: {sorted(buttons)}")


def what_opened(run, app, main_window):
    """The first window the entry brought up, then every window it left is closed again."""
    first = app.wait_for("a screen or a message", lambda: next(iter(other_windows(app)), None), timeout=10)
    time.sleep(0.3)  # a screen may put a message over itself as it opens
    shown = [(w.role, w.name, message_text(w) if w.role == "alert" else "") for w in other_windows(app)]
    seen = shown[0] if shown else (first.role, first.name, "")
    leaving = False
    for _ in range(8):
        extra = other_windows(app)
        if not extra:
            return seen
        w = extra[-1]
        if w.role == "alert":
            # A question on the way out is answered to leave; one as the entry opens, to do nothing.
            press_first(app, w, ["Sim", "OK", "Ok", "Fechar"] if leaving else ["Não", "OK", "Ok", "Fechar", "Cancelar"])
        else:
            app.activate(w)
            run.desktop.key("Escape")
            leaving = True
        try:
            app.gone(w, f"window {w.name!r}", timeout=5)
        except StepFailed:
            pass
    left = [(w.role, w.name) for w in other_windows(app)]
    raise StepFailed(f"could not close what the entry opened: {left}")


def walk_menu(run, app, main_window, label, log):
    bar = app.find("menu bar", within=main_window)
    outcomes = {}
    for path, enabled in menu_leaves(bar):
        if path in LEFT_ALONE:
            outcomes[path] = ("left alone", LEFT_ALONE[path], "")
            continue
        with run.step(f"{label}: {' > '.join(path)}", app):
            state = choose(run, app, main_window, bar, path)
            if state != "chosen":
                outcomes[path] = (state, "", "")
            else:
                outcomes[path] = what_opened(run, app, main_window)
        role, name, text = outcomes[path]
        log.write(f"{label} | {' > '.join(path)} | {role} | {name} | {text.replace(chr(10), ' / ')}\n")
        log.flush()
    placeholders = [" > ".join(p) for p, (_, _, text) in outcomes.items() if PLACEHOLDER in text]
    with run.step(f"{label}: no entry is a placeholder"):
        check(not placeholders, "placeholders:\n" + "\n".join(placeholders))
    return outcomes


def main():
    args, run, root, env, program_env = one_shop_scenario(deadline=900)
    with run:
        with run.step("demo shop and the cashier's access rules"):
            shop = Shop(args.admin, root, env)
            group = shop.server.value(f"select TPUSER from USUARIOS where LOGIN = '{CASHIER}'")
            # A screen without a rule for the group is refused like one whose rule says so.
            allowed = {r["MODULO"] for r in shop.server.query(
                f"select MODULO from CAU where NMGRUPO = '{group}' and ACESSO = 1")}
            check(set(MODULE.values()) - allowed, f"the demo gives the group {group!r} no refused screen")
        log = open(os.path.join(run.artifacts, "menu.txt"), "w", encoding="utf-8")

        app = run.launch([args.balcora], program_env)
        with run.step("the administrator logs in", app):
            main_window = app.log_in(ADMIN, ADMIN_PASSWORD)
        closed = walk_menu(run, app, main_window, "adm, caixa fechado", log)
        with run.step("the shift opened", app):
            app.open_shift(main_window)
        opened = walk_menu(run, app, main_window, "adm, caixa aberto", log)
        with run.step("the administrator sees and may open every entry"):
            for outcomes in (closed, opened):
                for path, (role, name, text) in outcomes.items():
                    check((role == "hidden") == (path in HIDDEN), f"{' > '.join(path)}: {role}")
                    check(role != "disabled", f"{' > '.join(path)} is disabled for the administrator")
                    check(ACCESS_DENIED not in text, f"{' > '.join(path)} refused the administrator")
        run.end_program(app)

        app = run.launch([args.balcora], program_env)
        with run.step("the cashier logs in", app):
            main_window = app.log_in(CASHIER, CASHIER_PASSWORD)
        cashier = walk_menu(run, app, main_window, "caixa, caixa aberto", log)
        log.close()
        with run.step("the cashier is refused exactly what the access rules refuse"):
            wrong = []
            for path, (role, name, text) in cashier.items():
                denied = ACCESS_DENIED in text
                should = (path in MODULE and MODULE[path] not in allowed) or path in ADMINISTRATIVE
                if role in ("hidden", "disabled", "left alone"):
                    continue
                if denied != should:
                    wrong.append(f"{' > '.join(path)}: {'refused' if denied else 'opened'}")
            check(not wrong, "the cashier's entries disagree with the access rules:\n" + "\n".join(wrong))
        run.end_program(app)


if __name__ == "__main__":
    main()
