"""Drives the built balcora program from outside, as a person would.

A Desktop starts its own X server (Xvfb, or uses a visible one), a session
bus and the accessibility bus; the program runs with Qt's accessibility on,
so every widget's role, name and text can be read over AT-SPI. Keys are real
key presses sent to the X server (xdotool). Every process started here is
ended when the desktop stops, also when a step fails or the run is killed:
every process of the run carries the run's mark in its environment, and at
the end, or as soon as the harness itself is gone (a watcher process waits
for that), each one still running with the mark is killed by its id.
"""

import contextlib
import ctypes
import datetime
import os
import re
import signal
import subprocess
import sys
import time
import uuid

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

DEFAULT_TIMEOUT = 30.0
POLL = 0.1
LOGIN_TITLE_RE = r"^Balcora \d+\.\d+\.\d+\.\d+$"
MAIN_TITLE = "Balcora - Automação Comercial"

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child between fork and exec.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def plain_breaks(text):
    """A message text as a message box shows it: CR LF and CR alone become LF."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def marked_processes(mark, exclude=()):
    """Processes running with this run's mark in their environment."""
    needle = f"BALCORA_E2E_RUN={mark}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in exclude:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def kill_marked(mark, exclude=()):
    for pid in marked_processes(mark, exclude):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)


def watch(harness_pid, mark):
    """The watcher: once the harness is gone, however it ended, nothing of its run stays."""
    fd = os.pidfd_open(harness_pid)
    import select
    select.select([fd], [], [])
    kill_marked(mark)


class StepFailed(AssertionError):
    pass


class Node:
    """One accessible object of the program: a window, label, field, button..."""

    def __init__(self, acc):
        self.acc = acc

    @property
    def role(self):
        return self.acc.get_role_name()

    @property
    def name(self):
        return self.acc.get_name() or ""

    @property
    def object_name(self):
        try:
            return self.acc.get_accessible_id() or ""
        except Exception:
            return ""

    @property
    def text(self):
        """The text of a field or text box; a label's text is its name."""
        try:
            n = Atspi.Text.get_character_count(self.acc)
            return Atspi.Text.get_text(self.acc, 0, n)
        except Exception:
            return self.name

    def states(self):
        return self.acc.get_state_set()

    def has_state(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has_state(Atspi.StateType.SHOWING)

    @property
    def enabled(self):
        return self.has_state(Atspi.StateType.ENABLED)

    @property
    def focused(self):
        return self.has_state(Atspi.StateType.FOCUSED)

    def children(self):
        out = []
        for i in range(self.acc.get_child_count()):
            c = self.acc.get_child_at_index(i)
            if c is not None:
                out.append(Node(c))
        return out

    def press(self):
        """Runs the widget's first action (a button's press, a menu entry's choice)."""
        if self.acc.get_n_actions() < 1:
            raise StepFailed(f"{self} has no action to press")
        self.acc.do_action(0)

    def __repr__(self):
        return f"[{self.role}] {self.name!r}"


def walk(node, skip_roles=("table", "tree table", "list")):
    """Every node below node, depth first, in the order the window lays them out.

    The rows of grids are left out (they are many and slow to read over the
    bus); read a grid with grid_rows()."""
    stack = [node]
    while stack:
        n = stack.pop()
        yield n
        try:
            if n.role in skip_roles:
                continue
            kids = n.children()
        except Exception:
            continue
        stack.extend(reversed(kids))


def dump(node, depth=0, out=None):
    lines = out if out is not None else []
    try:
        text = node.text if node.role in ("text", "password text", "paragraph") else ""
        lines.append("  " * depth + f"[{node.role}] name={node.name!r}"
                     + (f" id={node.object_name!r}" if node.object_name else "")
                     + (f" text={text!r}" if text else "")
                     + ("" if node.showing else " (hidden)"))
        if node.role not in ("table", "tree table", "list"):
            for c in node.children():
                dump(c, depth + 1, lines)
    except Exception as e:  # a widget may go away while it is read
        lines.append("  " * depth + f"<gone: {e}>")
    return lines


class Desktop:
    """An X server, a session bus and the accessibility bus of one run."""

    def __init__(self, artifacts, display=None, width=1280, height=800):
        self.artifacts = artifacts
        self.visible_display = display
        self.size = (width, height)
        self.mark = uuid.uuid4().hex
        self.procs = []  # (name, Popen), ended in reverse order
        self.display = None
        self.displays = []  # the virtual X servers this run started
        self.env = None
        self.watcher = None
        self.shot_count = 0

    # -- processes ----------------------------------------------------------
    def spawn(self, name, argv, env=None, stdout=None, pass_fds=()):
        p = subprocess.Popen(argv, env=env or self.env, stdout=stdout or subprocess.DEVNULL,
                             stderr=subprocess.STDOUT if stdout else subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL, pass_fds=pass_fds, start_new_session=True,
                             preexec_fn=_die_with_parent)
        self.procs.append((name, p))
        return p

    def _read_line(self, fd, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        data = b""
        os.set_blocking(fd, False)
        while time.monotonic() < deadline:
            try:
                chunk = os.read(fd, 4096)
            except BlockingIOError:
                chunk = None
            if chunk:
                data += chunk
                if b"\n" in data:
                    return data.split(b"\n", 1)[0].decode().strip()
            elif chunk == b"":
                break
            time.sleep(0.05)
        raise StepFailed(f"{what} did not start")

    def start(self):
        env = dict(os.environ)
        for k in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                  "SESSION_MANAGER"):
            env.pop(k, None)
        watcher_env = dict(env)
        self.watcher = subprocess.Popen(
            [sys.executable, "-c", "import sys; sys.dont_write_bytecode = True; sys.path.insert(0, sys.argv[1]); import balcora_e2e as h; "
             "h.watch(int(sys.argv[2]), sys.argv[3])", os.path.dirname(os.path.abspath(__file__)),
             str(os.getpid()), self.mark],
            env=watcher_env, stdin=subprocess.DEVNULL, start_new_session=True)
        env["BALCORA_E2E_RUN"] = self.mark
        self.env = env
        self.display = self.visible_display or self.add_display()
        env["DISPLAY"] = self.display
        r, w = os.pipe()
        self.spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", f"--print-address={w}"], pass_fds=(w,))
        os.close(w)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(r, "the session bus")
        os.close(r)
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self.spawn("at-spi-bus-launcher", [launcher, "--launch-immediately"])
        # The accessibility library reads these when it starts.
        os.environ["DISPLAY"] = env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self._wait_for_a11y_bus()
        Atspi.init()

    def add_display(self):
        """Starts one more virtual X server (e.g. one per terminal, so a window
        that pops up on one terminal cannot take the keyboard of another); the
        programs on every display share the run's buses."""
        r, w = os.pipe()
        self.spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                            f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"], pass_fds=(w,))
        os.close(w)
        display = ":" + self._read_line(r, "Xvfb")
        os.close(r)
        self.displays.append(display)
        return display

    def _on(self, display):
        return dict(self.env, DISPLAY=display or self.display)

    def _wait_for_a11y_bus(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
            if r.returncode == 0 and "unix:" in r.stdout:
                return
            time.sleep(0.1)
        raise StepFailed("the accessibility bus did not start")

    def stop(self):
        """Ends every process of this run, the program first."""
        for name, p in reversed(self.procs):
            if p.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    with contextlib.suppress(ProcessLookupError):
                        os.killpg(p.pid, signal.SIGKILL)
                    p.wait(timeout=10)
            # Whatever it started in its own group goes too.
            with contextlib.suppress(ProcessLookupError, PermissionError):
                os.killpg(p.pid, signal.SIGKILL)
        self.procs.clear()
        kill_marked(self.mark, exclude=(os.getpid(),))
        if self.watcher is not None and self.watcher.poll() is None:
            self.watcher.kill()
            self.watcher.wait()

    def marked_processes(self):
        return marked_processes(self.mark, exclude=(os.getpid(),))

    # -- output -------------------------------------------------------------
    def screenshot(self, label, display=None):
        os.makedirs(self.artifacts, exist_ok=True)
        self.shot_count += 1
        safe = re.sub(r"[^A-Za-z0-9_-]+", "-", label).strip("-")[:60]
        path = os.path.join(self.artifacts, f"{self.shot_count:02d}-{safe}.png")
        subprocess.run(["import", "-window", "root", path], env=self._on(display),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    def screenshots(self, label):
        """One screenshot of every display of the run."""
        shown = [self.display] + [d for d in self.displays if d != self.display]
        if len(shown) == 1:
            return [self.screenshot(label)]
        return [self.screenshot(f"{label}-display{d.lstrip(':')}", d) for d in shown]

    # -- keyboard -----------------------------------------------------------
    def key(self, *keys, display=None):
        """Presses keys by X names, chords with "+": key("ctrl+alt+a"), key("Return")."""
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys], env=self._on(display),
                       check=True)

    def type(self, text, display=None):
        subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "40", "--", text],
                       env=self._on(display), check=True)

    def focus_window(self, title, pid=None, display=None):
        """Gives the keyboard to the visible top-level window with this exact title
        (of the process pid, when two programs show windows of the same title).

        There is no window manager on the virtual display, so nothing hands the
        keyboard back to a window when the dialog above it closes, as a desktop
        would; this does it."""
        by_pid = ["--pid", str(pid)] if pid is not None else []
        r = subprocess.run(["xdotool", "search", "--onlyvisible", *by_pid, "--name", "^" + re.escape(title) + "$"],
                           env=self._on(display), capture_output=True, text=True)
        ids = r.stdout.split()
        if not ids:
            return False
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[-1]], env=self._on(display), capture_output=True)
        return True

    def click(self, x, y, display=None):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=self._on(display),
                       check=True)


class App:
    """The running program, seen through the accessibility bus."""

    def __init__(self, desktop, process, display=None):
        self.desktop = desktop
        self.process = process
        self.display = display  # None: the run's first display

    # -- finding ------------------------------------------------------------
    def root(self):
        desk = Atspi.get_desktop(0)
        for i in range(desk.get_child_count()):
            a = desk.get_child_at_index(i)
            if a is None:
                continue
            try:
                if a.get_process_id() == self.process.pid:
                    return Node(a)
            except Exception:
                continue
        return None

    def windows(self):
        r = self.root()
        return [] if r is None else [w for w in r.children() if w.showing]

    def _check_alive(self):
        if self.process.poll() is not None:
            raise StepFailed(f"the program ended (exit code {self.process.returncode})")

    def wait_for(self, what, probe, timeout=DEFAULT_TIMEOUT):
        """Polls probe() until it returns something true; returns that."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            self._check_alive()
            try:
                got = probe()
                if got:
                    return got
            except StepFailed:
                raise
            except Exception as e:  # a widget went away while it was read
                last_error = e
            if time.monotonic() > deadline:
                extra = f" (last error: {last_error})" if last_error else ""
                raise StepFailed(f"timed out after {timeout:.0f}s waiting for {what}{extra}")
            time.sleep(POLL)

    @staticmethod
    def _matches(node, role, name, name_re, showing):
        if role is not None and node.role != role:
            return False
        if name is not None and node.name != name:
            return False
        if name_re is not None and not re.search(name_re, node.name):
            return False
        if showing and not node.showing:
            return False
        return True

    def find_all(self, role=None, name=None, name_re=None, within=None, showing=True):
        base = within or self.root()
        if base is None:
            return []
        return [n for n in walk(base) if self._matches(n, role, name, name_re, showing)]

    def find(self, role=None, name=None, name_re=None, within=None, showing=True, timeout=DEFAULT_TIMEOUT):
        desc = ", ".join(f"{k}={v!r}" for k, v in (("role", role), ("name", name), ("name_re", name_re))
                         if v is not None)
        return self.wait_for(desc, lambda: next(iter(self.find_all(role, name, name_re, within, showing)), None),
                             timeout)

    def window(self, title=None, title_re=None, role=None, timeout=DEFAULT_TIMEOUT):
        """A top-level window (main window, dialog, message box) by its caption."""
        def probe():
            for w in self.windows():
                if role is not None and w.role != role:
                    continue
                if title is not None and w.name == title:
                    return w
                if title_re is not None and re.search(title_re, w.name):
                    return w
            return None
        return self.wait_for(f"window {title or title_re!r}", probe, timeout)

    def activate(self, window, timeout=DEFAULT_TIMEOUT):
        """Gives the keyboard to a top-level window and waits until the program sees it active."""
        title = window.name
        self.wait_for(f"window {title!r} to become active",
                      lambda: window.has_state(Atspi.StateType.ACTIVE)
                      or (self.desktop.focus_window(title, self.process.pid, self.display)
                          and window.has_state(Atspi.StateType.ACTIVE)),
                      timeout)
        return window

    def click(self, node):
        """A real mouse click in the middle of a widget (or grid cell)."""
        ext = Atspi.Component.get_extents(node.acc, Atspi.CoordType.SCREEN)
        self.desktop.click(ext.x + ext.width // 2, ext.y + ext.height // 2, self.display)

    def key(self, *keys):
        """Keys pressed on this program's display."""
        self.desktop.key(*keys, display=self.display)

    def type(self, text):
        self.desktop.type(text, display=self.display)

    def gone(self, node, what, timeout=DEFAULT_TIMEOUT):
        def probe():
            try:
                return not node.showing
            except Exception:
                return True
        self.wait_for(f"{what} to close", probe, timeout)

    # -- message boxes ------------------------------------------------------
    def message_box(self, caption, timeout=DEFAULT_TIMEOUT):
        """The message box with this caption: (window, its text)."""
        box = self.window(title=caption, timeout=timeout)
        labels = [n.name for n in walk(box) if n.role == "label" and n.name]
        return box, "\n".join(labels)

    def expect_message(self, caption, text, button="OK", timeout=DEFAULT_TIMEOUT):
        """Asserts a message box's caption and exact text, then presses its button."""
        box, shown = self.message_box(caption, timeout)
        want = plain_breaks(text)
        if shown != want:
            raise StepFailed(f"message box {caption!r} says\n{shown!r}\nexpected\n{want!r}")
        self.press_button(button, within=box)
        self.gone(box, f"message box {caption!r}")
        return shown

    def press_button(self, name, within=None, timeout=DEFAULT_TIMEOUT):
        b = self.wait_for(f"enabled button {name!r}",
                          lambda: next((n for n in self.find_all("push button", name, within=within) if n.enabled),
                                       None), timeout)
        b.press()
        return b

    def wait_text(self, node, expected, timeout=DEFAULT_TIMEOUT, what=None):
        """Waits until a label's or field's text equals expected."""
        last = [None]

        def probe():
            last[0] = node.text
            return last[0] == expected
        try:
            self.wait_for(what or f"{node!r} to read {expected!r}", probe, timeout)
        except StepFailed as e:
            raise StepFailed(f"{e}; it reads\n{last[0]!r}\nexpected\n{expected!r}") from None

    def focused_field(self, timeout=DEFAULT_TIMEOUT):
        return self.wait_for("a focused widget",
                             lambda: next((n for w in self.windows() for n in walk(w) if n.focused), None), timeout)

    def wait_focus(self, node, timeout=DEFAULT_TIMEOUT):
        self.wait_for(f"{node!r} to have the focus", lambda: node.focused, timeout)

    def grid_rows(self, grid):
        """The cell texts of a grid's rows (the header row left out)."""
        table = grid.acc
        rows = Atspi.Table.get_n_rows(table)
        cols = Atspi.Table.get_n_columns(table)
        out = []
        for r in range(rows):
            row = []
            for c in range(cols):
                cell = Atspi.Table.get_accessible_at(table, r, c)
                row.append(Node(cell).text if cell is not None else "")
            out.append(row)
        return out

    # -- the program's common steps ------------------------------------------
    def log_in(self, user, password, reminders=True, timeout=60):
        """Logs in through the login window (Enter from field to field, then on "Entrar"); returns the
        main window. With reminders, the reminders the login brings are closed by Esc."""
        login = self.window(title_re=LOGIN_TITLE_RE, timeout=timeout)
        user_field = self.find("text", name="Usuário:", within=login)
        self.activate(login)
        self.wait_focus(user_field)
        self.type(user)
        self.key("Return")
        self.wait_focus(self.find("password text", name="Senha:", within=login))
        self.type(password)
        self.key("Return")
        self.wait_focus(self.find("push button", name="Entrar", within=login))
        self.key("Return")
        main_window = self.window(title=MAIN_TITLE)
        if reminders:
            shown = self.window(title="Lembrete")
            self.activate(shown)
            self.key("Escape")
            self.gone(shown, "the reminders")
        return main_window

    def choose_menu(self, main_window, *path):
        """Chooses a main menu entry with the mouse, e.g. choose_menu(main, "Movimentos", "Troca de Mercadorias")."""
        self.activate(main_window)
        for name in path:
            self.click(self.find("menu item", name=name, within=main_window))

    def pick_in_search(self, title, cell, typed=None):
        """In a search screen ("LOCALIZAR ..."): the rows listed, a click on the row with this cell, "Selecionar".
        The rows are all of them ("Todos"), or those the text typed finds in the column the screen proposes
        ("Localizar"): quicker where the list is long."""
        finder = self.window(title=title)
        self.activate(finder)
        if typed is not None:
            nodes = [n for n in walk(finder) if n.showing]
            at = next(i for i, n in enumerate(nodes) if n.role == "label" and n.name == "Valor de Pesquisa:")
            value = next(n for n in nodes[at:] if n.role == "text")
            self.click(value)
            self.type(typed)
            self.press_button("Localizar", within=finder)
        else:
            self.press_button("Todos", within=finder)
        grid = self.find("table", within=finder)

        def first_cell():  # the list may be filled again meanwhile: its row is read anew
            row = next((i for i, r in enumerate(self.grid_rows(grid)) if cell in r), None)
            found = None if row is None else Atspi.Table.get_accessible_at(grid.acc, row, 0)
            return None if found is None else Node(found)
        self.click(self.wait_for(f"a row with {cell!r} in {title!r}", first_cell))
        self.press_button("Selecionar", within=finder)
        self.gone(finder, f"the search {title!r}")

    def first_price_table(self):
        """Takes the proposed price table ("Tabela I") of the choice a new sale, pre-sale or exchange asks."""
        tables = self.window(title="SELECIONE A TABELA DE PREÇOS")
        self.activate(tables)
        self.key("Return")
        self.gone(tables, "the price-table choice")

    def open_shift(self, main_window):
        """Opens the shift with the balance it proposes (Ctrl+Alt+A, "Confirmar"); returns the opening
        message's text."""
        self.activate(main_window)
        self.key("ctrl+alt+a")
        opening = self.window(title="Balcora", role="dialog")
        self.find("label", name="ABERTURA DO CAIXA", within=opening)
        self.activate(opening)
        self.press_button("Confirmar", within=opening)
        box, text = self.message_box("Informação")
        if not text.startswith("Operação realizada com sucesso!"):
            raise StepFailed(f"the opening says {text!r}")
        self.press_button("OK", within=box)
        self.gone(box, "the opening message")
        report = self.window(title="RELATÓRIO DE ABERTURA DO CAIXA")
        self.activate(report)
        self.key("Escape")
        self.gone(report, "the opening report")
        self.gone(opening, "the opening screen")
        return text

    def dump(self):
        r = self.root()
        return "<no application>" if r is None else "\n".join(dump(r))


class Run:
    """One scenario run: its desktop, its steps and their artifacts."""

    def __init__(self, artifacts, display=None, deadline_s=None):
        self.artifacts = artifacts
        self.desktop = Desktop(artifacts, display)
        self.deadline_s = deadline_s
        self.steps = 0
        self.log_path = os.path.join(artifacts, "run.log")

    def log(self, text):
        line = f"{datetime.datetime.now():%H:%M:%S} {text}"
        print(line, flush=True)
        with open(self.log_path, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def __enter__(self):
        os.makedirs(self.artifacts, exist_ok=True)

        def on_signal(signum, _frame):
            raise SystemExit(f"stopped by signal {signum}")
        for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(s, on_signal)
        if self.deadline_s:
            def on_alarm(_s, _f):
                raise StepFailed(f"the run took longer than {self.deadline_s}s")
            signal.signal(signal.SIGALRM, on_alarm)
            signal.alarm(self.deadline_s)
        self.desktop.start()
        self.log(f"desktop on {self.desktop.display}")
        return self

    def __exit__(self, *exc):
        signal.alarm(0)
        self.desktop.stop()
        left = self.desktop.marked_processes()
        if left:
            self.log(f"processes left behind: {left}")
            raise StepFailed(f"processes left behind: {left}")
        return False

    @contextlib.contextmanager
    def step(self, title, app=None):
        """A named step; on failure its screenshot and the window tree are kept."""
        self.steps += 1
        self.log(f"step {self.steps}: {title}")
        started = time.monotonic()
        try:
            yield
        except BaseException as e:
            shot = ", ".join(self.desktop.screenshots(f"FAILED-{self.steps}-{title}"))
            if app is not None:
                with contextlib.suppress(Exception):
                    with open(os.path.join(self.artifacts, f"FAILED-{self.steps}.tree.txt"), "w",
                              encoding="utf-8") as f:
                        f.write(app.dump())
            self.log(f"FAILED step {self.steps}: {title}: {e}\n  screenshot: {shot}")
            raise
        self.log(f"  ok ({time.monotonic() - started:.1f}s)")

    def launch(self, argv, env_extra, log_name="balcora.log", display=None):
        """Starts the program, on the run's first display or on one from desktop.add_display()."""
        env = dict(self.desktop.env)
        env.update(env_extra)
        if display:
            env["DISPLAY"] = display
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        env.pop("QT_QPA_PLATFORM", None)
        out = open(os.path.join(self.artifacts, log_name), "ab")
        p = self.desktop.spawn("balcora", argv, env=env, stdout=out)
        out.close()
        return App(self.desktop, p, display)

    def end_program(self, app, timeout=30):
        """Ends the program as the system does at shutdown (termination signal)."""
        if app.process.poll() is None:
            app.process.send_signal(signal.SIGTERM)
            try:
                app.process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                raise StepFailed("the program did not end on the termination signal") from None


class Database:
    """Reads a database file of the install root with isql-fb (embedded engine).

    The program must not be running: the embedded engine holds the file."""

    def __init__(self, path, user, password, env):
        self.path = path
        self.user = user
        self.password = password
        self.env = env

    def query(self, sql):
        """Rows of a select as dicts of column name to text (None for null)."""
        script = "set list on;\nset names utf8;\n" + sql.rstrip().rstrip(";") + ";\n"
        r = subprocess.run(["isql-fb", "-q", "-ch", "UTF8", "-user", self.user, "-password", self.password,
                            self.path], input=script, capture_output=True, text=True, env=self.env, timeout=60)
        if r.returncode != 0 or "Statement failed" in r.stderr or "SQLSTATE" in r.stderr:
            raise StepFailed(f"query failed: {sql}\n{r.stderr.strip()}")
        rows, current = [], {}
        for line in r.stdout.splitlines():
            if not line.strip():
                if current:
                    rows.append(current)
                    current = {}
                continue
            m = re.match(r"^(\S+)\s+(.*)$", line)
            if m:
                value = m.group(2).rstrip()
                current[m.group(1)] = None if value == "<null>" else value
        if current:
            rows.append(current)
        return rows

    def value(self, sql):
        rows = self.query(sql)
        if len(rows) != 1 or len(rows[0]) != 1:
            raise StepFailed(f"expected one value from {sql}, got {rows}")
        return next(iter(rows[0].values()))


def check(condition, message):
    if not condition:
        raise StepFailed(message)


def check_equal(got, expected, what):
    if got != expected:
        raise StepFailed(f"{what}: got {got!r}, expected {expected!r}")


def check_lines(got, expected, what):
    """Compares two texts line by line; a difference names the first line apart."""
    if got == expected:
        return
    for n, (g, e) in enumerate(zip(got, expected), start=1):
        if g != e:
            raise StepFailed(f"{what}, line {n}: got {g!r}, expected {e!r}")
    extra = got[len(expected):] or expected[len(got):]
    raise StepFailed(f"{what}: got {len(got)} lines, expected {len(expected)}; the first left over: {extra[:3]!r}")


def check_rows(got, expected, what):
    """Compares two lists of rows; a difference gives the counts and the first rows found in one only."""
    if got == expected:
        return
    apart = [r for r in got if r not in expected] + [r for r in expected if r not in got]
    raise StepFailed(f"{what}: {len(got)} rows, expected {len(expected)}; rows in one only (or in another "
                     f"order): {apart[:3] or got[:3]!r}")


def main_guard(fn):
    """Runs a scenario's main, printing the closing line CTest shows."""
    try:
        fn()
    except (StepFailed, SystemExit) as e:
        print(f"E2E FAILED: {e}", file=sys.stderr, flush=True)
        sys.exit(1)
    print("E2E PASSED", flush=True)
