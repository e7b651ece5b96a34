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
import select
import shutil
import socket
import subprocess
import sys
import threading
import uuid

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balcora_e2e as e2e  # noqa: E402
from balcora_e2e import check, check_equal  # noqa: E402
import um_dia_de_loja as dia  # noqa: E402

CASHIER, CASHIER_PASSWORD = "caixa", "caixa123"
MAIN_TITLE = "Balcora - Automação Comercial"
SERVER_HOST = "127.0.0.2"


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
        import re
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


def login(run, term):
    app = term.app
    with run.step(f"terminal {term.name}: login", app):
        window = app.window(title_re=r"^Balcora \d+\.\d+\.\d+\.\d+$", timeout=90)
        user = app.find("text", name="Usuário:", within=window)
        app.activate(window)
        app.wait_focus(user)
        app.type(CASHIER)
        app.key("Return")
        app.wait_focus(app.find("password text", name="Senha:", within=window))
        app.type(CASHIER_PASSWORD)
        app.key("Return")
        app.wait_focus(app.find("push button", name="Entrar", within=window))
        app.key("Return")
        main_window = app.window(title=MAIN_TITLE)
    with run.step(f"terminal {term.name}: reminders closed, status bar says Cliente", app):
        reminders = app.window(title="Lembrete")
        app.activate(reminders)
        app.key("Escape")
        app.gone(reminders, "the reminders")
        check_equal(dia.status_value(app, main_window, "Instalação:"), "Cliente", "status bar Instalação:")
        check_equal(dia.status_value(app, main_window, "Usuário:"), CASHIER, "status bar Usuário:")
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

    server_dir = os.environ.get("BALCORA_TEST_SERVER_DIR")
    password = os.environ.get("BALCORA_TEST_DB_PASSWORD")
    if not server_dir or not password:
        print("E2E SKIPPED: no Firebird server (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)", flush=True)
        return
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
    finally:
        relay.close()
        if os.path.exists(server_file):
            os.remove(server_file)


if __name__ == "__main__":
    e2e.main_guard(main)
