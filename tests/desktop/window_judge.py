"""Judges one desktop test run: what it printed, its exit status, its standard error and the
processes it left behind. Used by the desktop test scripts."""
import sys

# The program writes nothing of its own; WebKit's media stack notes what this headless machine
# lacks (no session bus, GStreamer plug-ins that are not installed) and nothing else may appear.
ENVIRONMENT_NOTES = ("Unable to get session D-Bus address", "WebKit wasn't able to find a WebVTT encoder",
                     "GStreamer element fakevideosink not found")


def _read(path):
    return open(path, encoding="utf-8", errors="replace").read()


class RunJudge:
    def __init__(self, status, stdout_path, stderr_path, stray):
        self.status = int(status)
        self.stdout = _read(stdout_path)
        self.stderr = _read(stderr_path)
        self.stray = stray
        self.failures = []

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)

    def check_clean_exit(self):
        self.check(self.status == 0, f"exit status {self.status}, not 0")
        own = [l for l in self.stderr.splitlines() if l.strip() and not any(n in l for n in ENVIRONMENT_NOTES)]
        self.check(own == [], "the program wrote to standard error")
        self.check(self.stray == "", f"processes left behind: {self.stray}")

    def finish(self, name, seen, details):
        """Prints the verdict; on failure also `details`, and exits with status 1."""
        if self.failures:
            print(f"{name} failed:", *self.failures, sep="\n  ")
            print(details)
            sys.exit(1)
        print(f"{name} passed:", seen)
