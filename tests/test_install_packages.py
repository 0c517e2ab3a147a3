"""tools/install-packages.sh against apt and dpkg of the test's own (scripts on the PATH that
record their calls) and lock files of its own, held with fcntl as apt holds its locks: nothing is
installed while a lock is held, the wait is said, a lock taken between the check and apt's own
attempt is tried again, and a lock held too long ends the install with a message naming it."""

import fcntl
import os
import subprocess
import sys
import tempfile
import textwrap
import threading
import time
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else "tools/install-packages.sh"

# Prints nothing for the packages named in $INSTALLED, "not installed" otherwise.
DPKG_QUERY = """#!/bin/sh
for p in $INSTALLED; do [ "$p" = "$3" ] && { echo 'install ok installed'; exit 0; }; done
exit 1
"""
# Records each call; fails like apt locked out of a lock for as many calls as $LOCKED_CALLS says.
APT_GET = """#!/bin/sh
echo "$@" >>"$CALLS"
n=$(cat "$CALLS" | wc -l)
if [ "$n" -le "${LOCKED_CALLS:-0}" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)" >&2
  exit 100
fi
"""


class InstallPackages(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vorn-install-packages-")
        self.bin = os.path.join(self.folder, "bin")
        os.mkdir(self.bin)
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET),
                           ("sudo", '#!/bin/sh\nexec "$@"\n')):
            path = os.path.join(self.bin, name)
            with open(path, "w") as script:
                script.write(text)
            os.chmod(path, 0o755)
        self.locks = [os.path.join(self.folder, name) for name in ("lock-frontend", "lists-lock")]
        for lock in self.locks:
            open(lock, "w").close()
        self.calls = os.path.join(self.folder, "calls")

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.folder], check=False)

    def run_script(self, packages, wait=30, installed="", locked_calls=0):
        environment = dict(os.environ, PATH=self.bin + ":" + os.environ["PATH"],
                           VORN_APT_LOCKS=" ".join(self.locks), VORN_APT_WAIT=str(wait),
                           INSTALLED=installed, CALLS=self.calls,
                           LOCKED_CALLS=str(locked_calls))
        return subprocess.run(["sh", SCRIPT, *packages], env=environment, capture_output=True,
                              text=True, timeout=120)

    def apt_calls(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as calls:
            return [line.split()[2] if line.startswith("-o") else line.split()[0]
                    for line in calls.read().splitlines()]

    def hold(self, lock, seconds):
        """Holds an fcntl write lock on lock for seconds, from a thread; returns once it is held."""
        held = threading.Event()

        def keep():
            with open(lock, "w") as file:
                fcntl.lockf(file, fcntl.LOCK_EX)
                held.set()
                time.sleep(seconds)

        thread = threading.Thread(target=keep)
        thread.start()
        held.wait()
        return thread

    def test_installs_only_what_is_missing_and_nothing_when_all_is_there(self):
        run = self.run_script(["one", "two"], installed="one")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines()[0], "Installing: two")
        self.assertEqual(self.apt_calls(), ["update", "install"])
        with open(self.calls) as calls:
            self.assertTrue(calls.read().splitlines()[1].endswith(" two"))
        os.remove(self.calls)
        run = self.run_script(["one", "two"], installed="one two")
        self.assertEqual((run.returncode, run.stdout, self.apt_calls()), (0, "", []))

    def test_waits_while_another_run_holds_a_lock_and_says_so(self):
        thread = self.hold(self.locks[1], 3)
        began = time.monotonic()
        run = self.run_script(["one"])
        thread.join()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(f"waiting for another apt or dpkg run to release {self.locks[1]}", run.stdout)
        self.assertGreaterEqual(time.monotonic() - began, 2.5)
        self.assertEqual(self.apt_calls(), ["update", "install"])

    def test_a_lock_lost_to_another_run_after_the_check_is_tried_again(self):
        run = self.run_script(["one"], locked_calls=2)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.apt_calls(), ["update", "update", "update", "install"])

    def test_a_lock_held_beyond_the_bound_ends_the_install_naming_it(self):
        thread = self.hold(self.locks[0], 4)
        run = self.run_script(["one"], wait=2)
        thread.join()
        self.assertNotEqual(run.returncode, 0)
        self.assertIn(f"has held {self.locks[0]} for more than 2 s; giving up", run.stderr)
        self.assertEqual(self.apt_calls(), [])


if __name__ == "__main__":
    unittest.main()
