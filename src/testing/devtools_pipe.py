"""Headless Chromium driven through its DevTools protocol over a pipe (no port to share with the
tests beside it). The browser keeps its profile and scratch files in the work folder it is given,
and end() leaves none of its processes behind."""
import json
import os
import signal
import subprocess
import sys
import time


class Browser:
    def __init__(self, chromium, work):
        self.buffer = b""
        self.next_id = 0
        self.events = []
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()

        def protocol_fds():
            # The protocol pipe is the browser's fd 3 (commands in) and fd 4 (answers out).
            commands, answers = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--remote-debugging-pipe",
             "--user-data-dir=" + os.path.join(work, "profile"), "about:blank"],
            preexec_fn=protocol_fds, close_fds=False, start_new_session=True,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(work, "chromium.log"), "w"),
            # Its own scratch files go with the test's folder too, whatever way it is ended.
            env=dict(os.environ, TMPDIR=work))
        os.close(to_chrome_r)
        os.close(from_chrome_w)

    def end(self):
        """Ends the browser with its helper processes, which would otherwise go on writing into
        the profile in the work folder while the test removes it; returns once none is left."""
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        for _ in range(1000):
            try:
                os.killpg(self.proc.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.01)

    def fail(self, message):
        print("FAIL: " + message)
        self.end()
        sys.exit(1)

    def read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.time() > deadline:
                self.fail("no answer from chromium")
            chunk = os.read(self.from_chrome, 65536)
            if not chunk:
                self.fail("chromium closed the pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            answer = self.read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    self.fail(method + ": " + json.dumps(answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, name, timeout=30):
        deadline = time.time() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == name:
                    del self.events[i]
                    return event
            self.events.append(self.read_message(deadline))

    def evaluate(self, session, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session, timeout)
        if "exceptionDetails" in result:
            self.fail("script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def open_page(self, *domains):
        """A new tab with the given protocol domains enabled (Page always); its session."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page",) + domains:
            self.send(domain + ".enable", session=session)
        return session
