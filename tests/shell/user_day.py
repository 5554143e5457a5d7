#!/usr/bin/python3
"""A user's day with the real program, in a real window on a virtual display, against the simulated instrument.

The program is driven as a person drives it: with the mouse and the keyboard, through the X server. Its widgets are
found by role and caption through the accessibility bus, which also gives their places on the screen. Each step then
checks what it should have left behind: the database, the files and the instrument's own state.

    user_day.py --program build/bin/kt410 --simulator build/bin/kt410-simulator --sample-data build/bin/kt410-sample-data
"""

import argparse
import json
import os
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from on_display import display_number  # noqa: E402  the one reader of the display that Xvfb gives

SERIAL, STATION, USER = "410D0004", "DOCK-2", "GARCIA"
NEW_STATION = "NIGHT SHIFT"
PASSWORD = "mxw"  # the first deletion password of the shipped settings
# What the sample instrument holds, by table: the count of its rows after a download.
STORED = {"SnapShot": 8, "Leak": 4, "Trouble_Event": 4, "Power_Event": 12}
TIMEOUT = 90  # seconds for any one thing to happen; generous, for a sanitizer build on a busy machine


class Failed(Exception):
    pass


def wait_for(what, test, timeout=TIMEOUT, every=0.2):
    end = time.time() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.time() > end:
            raise Failed(f"timed out waiting for {what}")
        time.sleep(every)


class Screen:
    """The program's windows as the accessibility bus shows them, and the mouse and keys of the X server.

    The mouse and the keys go through the X server in order, so a step need not wait for the one before it to be
    taken; but the X server sends a click to the window that is on top at that point when it takes the click. So a step
    that opens or closes a window waits until the X server shows that window or no longer does, before the next click.
    """

    def __init__(self, pyatspi, display, program):
        self.atspi = pyatspi
        self.display = display
        self.program = program

    def application(self):
        for application in self.atspi.Registry.getDesktop(0):
            if application is not None and application.name == "KT-410":
                return application
        return None

    def extents(self, node):
        try:
            box = node.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height
        except Exception:
            return 0, 0, 0, 0

    def showing(self, node):
        return self.extents(node)[2] > 0 and self.extents(node)[3] > 0

    def nodes(self, root=None):
        stack = [root or self.application()]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            yield node
            try:
                stack.extend(reversed(list(node)))
            except Exception:
                pass

    def find_now(self, role, name=None, within=None, starts=False):
        for node in self.nodes(within):
            try:
                if node.getRoleName() != role or not self.showing(node):
                    continue
                if name is None or node.name == name or (starts and (node.name or "").startswith(name)):
                    return node
            except Exception:
                pass
        return None

    def find(self, role, name=None, within=None, starts=False, timeout=TIMEOUT):
        return wait_for(f"{role} {name!r}", lambda: self.find_now(role, name, within, starts), timeout)

    def window(self, name, holding=None, timeout=TIMEOUT):
        """A dialog or message box of the program; with `holding`, the one of that name that shows that label."""

        def top():
            for node in self.application() or []:
                if node.getRoleName() in ("dialog", "alert") and node.name == name and self.showing(node):
                    if holding is None or self.find_now("label", holding, within=node):
                        return node
            return None

        return wait_for(f"the window {name!r}", top, timeout)

    def enabled(self, node):
        return node.getState().contains(self.atspi.STATE_SENSITIVE)

    def text(self, node):
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except Exception:
            return ""

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], check=True, env={**os.environ, "DISPLAY": self.display})

    def click(self, node, button=1, double=False):
        x, y, width, height = self.extents(node)
        self.xdotool("mousemove", "--sync", x + width // 2, y + height // 2)
        self.xdotool("click", "--repeat", 2 if double else 1, "--delay", 80, button)

    def keys(self, *names):
        self.xdotool("key", "--delay", 60, *names)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def mapped(self):
        """The program's windows that the X server shows, with the menus and lists that drop down, which the
        accessibility bus leaves out."""
        answer = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                                env={**os.environ, "DISPLAY": self.display}, capture_output=True, text=True)
        return set(answer.stdout.split())

    def opening(self, action):
        """Does what opens one or more windows, and waits until the X server shows them; gives them back."""
        before = self.mapped()
        action()
        return wait_for("a window to open", lambda: self.mapped() - before)

    def closing(self, windows, action):
        """Does what closes the windows, and waits until the X server no longer shows them."""
        action()
        wait_for("a window to close", lambda: not self.mapped() & windows)

    def settled(self):
        """Waits until the X server shows the main window alone: no splash, dialog or menu is left over it."""
        wait_for("the main window alone", lambda: len(self.mapped()) == 1)

    def shot(self, path):
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True)
        if xwd.returncode == 0 and shutil.which("convert"):
            subprocess.run(["convert", "xwd:-", path], input=xwd.stdout)


class Day:
    def __init__(self, arguments, folder):
        self.args = arguments
        self.folder = folder
        self.processes = []
        self.pdf_folder = os.path.join(folder, "pdf")
        os.mkdir(self.pdf_folder)
        self.runtime = os.path.join(folder, "runtime")
        os.mkdir(self.runtime, 0o700)

    def start(self, command, **options):
        process = subprocess.Popen(command, cwd=self.folder, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)

    def path(self, name):
        return os.path.join(self.folder, name)

    def rows(self, table):
        with sqlite3.connect(f"file:{self.path('KT410.mdb')}?mode=ro", uri=True) as database:
            return database.execute(
                f"SELECT count(*) FROM {table} AS item JOIN Log_head AS head ON head.SeqNo = item.RelNo "
                "WHERE head.SerialNo = ?",
                (SERIAL,),
            ).fetchone()[0]

    def instrument(self):
        with open(self.path("instrument.json")) as state:
            return json.load(state)

    # Setting the scene: sample data, a display, the accessibility bus, the instrument and the program.

    def set_up(self):
        subprocess.run([self.args.sample_data, "."], cwd=self.folder, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(
            [self.args.sample_data, "--image", "instrument.img", SERIAL, STATION, USER],
            cwd=self.folder, check=True, stdout=subprocess.DEVNULL,
        )
        display = self.start_display()

        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=self.runtime)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=subprocess.DEVNULL)
        # The program looks for the accessibility bus only as it starts, so the bus has to be there first.
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0)

        port = self.path("port")
        self.start([self.args.simulator, "--link", port, "--image", "instrument.img", "--state", "instrument.json",
                    "--baud", "921600", "--serial", SERIAL, "--station", STATION, "--user", USER],
                   stdout=subprocess.DEVNULL)
        wait_for("the simulated instrument", lambda: os.path.exists(port))

        environment = {**os.environ, "KT410_PORT": port, "KT410_PDF_PRINTER": self.pdf_folder,
                       "XDG_CONFIG_HOME": self.path("config"),
                       "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "LANG": "C.UTF-8",
                       "LC_ALL": "C.UTF-8"}
        environment.pop("QT_ACCESSIBILITY", None)
        self.check_display()
        self.program = self.start([self.args.program], env=environment, stderr=open(self.path("program.log"), "w"))

        import pyatspi  # only now, so that it talks to this run's bus

        self.screen = Screen(pyatspi, display, self.program)
        wait_for("the main window", lambda: self.program_alive() and self.screen.find_now("push button",
                                                                                       "Complete Download"))

    def program_alive(self):
        if self.program.poll() is not None:
            with open(self.path("program.log")) as log:
                raise Failed(f"the program ended with {self.program.returncode}:\n{log.read()}")
        return True

    def start_display(self, attempts=3):
        """A virtual display of its own; one that does not answer is given up for another."""
        for attempt in range(attempts):
            read, write = os.pipe()
            self.xvfb = self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                    "tcp"], pass_fds=[write], stderr=open(self.path("xvfb.log"), "a"))
            os.close(write)
            try:
                self.display = ":" + display_number(read)
            finally:
                os.close(read)
            try:
                self.check_display()
                return self.display
            except Failed as failure:
                print(f"user's day: {failure}", file=sys.stderr)
                os.killpg(self.xvfb.pid, signal.SIGKILL)
        raise Failed(f"no virtual display answered in {attempts} attempts")

    def check_display(self):
        """The virtual display is still there and answers."""
        if self.xvfb.poll() is not None:
            raise Failed(f"the virtual display {self.display} ended with {self.xvfb.returncode}; see xvfb.log")
        answer = subprocess.run(["xdotool", "getdisplaygeometry"], env={**os.environ, "DISPLAY": self.display},
                                capture_output=True, text=True)
        if answer.returncode != 0:
            raise Failed(f"the virtual display {self.display} does not answer: {answer.stderr.strip()}")

    # The day.

    def download(self):
        screen = self.screen
        screen.find("label", "Connect")
        button = screen.find("push button", "Complete Download")
        wait_for("the connection", lambda: screen.enabled(button))
        screen.click(button)
        log = lambda: screen.text(screen.find("text", "Download"))
        try:
            wait_for("the download to end", lambda: all(self.rows(t) == n for t, n in STORED.items()) and
                     screen.enabled(screen.find("push button", "Complete Download")) and
                     "Snap Shot Data Download Complete" in log())
        except Failed as failure:
            raise Failed(f"{failure}; the communication log:\n{log()}")
        if self.instrument()["memoryCleared"]:
            raise Failed("a manual download cleared the logger")

    def find_log(self):
        screen = self.screen
        screen.click(screen.find("push button", "Data"))
        page = screen.find("panel", "Data")
        tree = screen.find("tree", within=page)
        screen.click(screen.find("table cell", SERIAL, within=tree), double=True)
        screen.click(screen.find("table cell", "04/24", within=tree), double=True)
        screen.click(screen.find("table cell", "Normal Op Snap Log", within=tree))
        sample = screen.find("table cell", "ss", starts=True, within=page)
        screen.click(sample)
        details = screen.find("table", within=page)
        screen.find("table cell", sample.name, within=details)

    def view_log(self):
        screen = self.screen
        screen.click(screen.find("push button", "View Data"))
        screen.find("panel", "Data View(Normal Op Snap Log)")

    def export_log(self):
        screen = self.screen
        save_as = screen.opening(lambda: screen.click(screen.find("push button", "Export")))
        dialog = screen.window("Save As")
        name = screen.find("text", "File name:", within=dialog)
        if screen.text(name) != "Sample.csv":
            raise Failed(f"the export proposes {screen.text(name)!r}")
        screen.click(name)
        screen.keys("ctrl+a")
        target = self.path("day.csv")
        screen.type(target)
        screen.closing(save_as, lambda: screen.keys("Return"))
        wait_for("the exported file", lambda: os.path.exists(target))
        with open(target, encoding="utf-8", newline="") as exported:
            lines = exported.read().split("\r\n")
        samples = [line for line in lines if line.startswith(tuple(f"{n},{USER},{STATION}," for n in range(1, 9)))]
        if lines[0] != "KT-410 Data Sample (Normal Op Snap Log)" or len(samples) != STORED["SnapShot"]:
            raise Failed("the export does not hold the log:\n" + "\n".join(lines))

    def print_log(self):
        screen = self.screen
        view = screen.find("panel", "Data View", starts=True)
        printers = screen.opening(lambda: screen.click(screen.find("push button", "Print", within=view)))
        dialog = screen.window("Printer List")
        listing = screen.opening(lambda: screen.click(screen.find("combo box", within=dialog)))
        screen.closing(listing, lambda: screen.keys("Down", "Return"))
        screen.find("combo box", "PDF", within=dialog)
        screen.closing(printers, lambda: screen.click(screen.find("push button", "OK", within=dialog)))
        report = wait_for("the printed report", lambda: sorted(os.listdir(self.pdf_folder)))
        text = subprocess.run(["pdftotext", "-layout", os.path.join(self.pdf_folder, report[0]), "-"],
                              capture_output=True, text=True, check=True).stdout
        if "KT-410 Data Logger (Normal Op Snap Log)" not in text or SERIAL not in text or text.count(USER) < 8:
            raise Failed("the report does not show the log:\n" + text)

    def change_setting(self):
        screen = self.screen
        screen.click(screen.find("push button", "Set"))
        page = screen.find("panel", "Set")
        station = screen.find("text", within=screen.find("combo box", STATION, within=page))
        screen.click(station)
        screen.keys("ctrl+a")
        screen.type(NEW_STATION)
        question = screen.opening(lambda: screen.click(screen.find("push button", "Update", within=page)))
        yes = screen.find("push button", "Yes", within=screen.window("Update"))
        # The progress window of the upload bears the same title as the message that follows it.
        screen.closing(question, lambda: screen.click(yes))
        done = screen.window("Upload", holding="Upload Complete.")
        screen.click(screen.find("push button", "OK", within=done))
        screen.settled()
        if self.instrument()["stationId"] != NEW_STATION:
            raise Failed(f"the instrument's station ID is {self.instrument()['stationId']!r}")

    def delete_log(self):
        screen = self.screen
        screen.click(screen.find("push button", "Data"))
        page = screen.find("panel", "Data")
        tree = screen.find("tree", within=page)
        screen.click(screen.find("table cell", "Leak Check Snap Log", within=tree))
        sample = screen.find("table cell", "lk", starts=True, within=page)
        screen.click(sample)
        menu = screen.opening(lambda: screen.click(sample, button=3))
        password = screen.opening(lambda: screen.closing(menu, lambda: screen.keys("Down", "Return")))
        dialog = screen.window("Password")
        screen.click(screen.find("password text", within=dialog))
        screen.type(PASSWORD)
        go_on = screen.find("push button", "Continue", within=dialog)
        question = screen.opening(lambda: screen.closing(password, lambda: screen.click(go_on)))
        yes = screen.find("push button", "Yes", within=screen.window("Delete Sample"))
        screen.closing(question, lambda: screen.click(yes))
        wait_for("the deletion", lambda: self.rows("Leak") == 0)
        if self.rows("SnapShot") != STORED["SnapShot"]:
            raise Failed("deleting the leak checks took other logs with them")

    def exit(self):
        screen = self.screen
        screen.click(screen.find("push button", "Exit"))
        question = screen.window("KT-410")
        screen.find("label", "End ?", within=question)
        screen.click(screen.find("push button", "Yes", within=question))
        wait_for("the program to end", lambda: self.program.poll() is not None)
        if self.program.returncode != 0:
            raise Failed(f"the program ended with {self.program.returncode}")
        if os.path.exists(self.path("KT410.LCK")):
            raise Failed("the lock file is left behind")
        with open(self.path("KT410.ini"), encoding="utf-8") as settings:
            if "Execute Count\t1" not in settings.read():
                raise Failed("the settings were not saved at the exit")
        if self.instrument()["memoryCleared"]:
            raise Failed("the instrument's logger was cleared")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--simulator", required=True)
    parser.add_argument("--sample-data", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the folder of the run")
    arguments = parser.parse_args()
    for name in ("program", "simulator", "sample_data"):
        setattr(arguments, name, os.path.abspath(getattr(arguments, name)))

    folder = tempfile.mkdtemp(prefix="kt410-day-")
    day = Day(arguments, folder)
    steps = [day.set_up, day.download, day.find_log, day.view_log, day.export_log, day.print_log, day.change_setting,
             day.delete_log, day.exit]
    passed = 0
    try:
        for step in steps:
            print(f"user's day: {step.__name__}", flush=True)
            if hasattr(day, "screen"):
                day.screen.settled()
            step()
            passed += 1
    except Exception as failure:
        if hasattr(day, "screen"):
            day.screen.shot(day.path("failure.png"))
        print(f"user's day: {step.__name__} failed: {failure}", file=sys.stderr)
        arguments.keep = True
    finally:
        day.stop_all()
        if arguments.keep:
            print(f"user's day: the run is kept in {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"{passed} passed, {len(steps) - passed} failed")
    return 0 if passed == len(steps) else 1


if __name__ == "__main__":
    sys.exit(main())
