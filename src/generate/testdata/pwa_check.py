#!/usr/bin/env python3
"""Drives headless Chromium through its DevTools protocol (over a pipe) against a served web app:
the page loads, its service worker activates, Chromium finds the app installable, and once the
test has stopped the server the page reloads from the service worker's cache.

Usage: pwa_check.py CHROMIUM URL WORKDIR. The test stops its server when WORKDIR/stop-server
appears and answers with WORKDIR/server-stopped. Prints OK and exits 0 when every check held."""
import json
import os
import signal
import subprocess
import sys
import time

chromium, url, work = sys.argv[1:4]
to_chrome_r, to_chrome_w = os.pipe()
from_chrome_r, from_chrome_w = os.pipe()


def protocol_fds():
    # The protocol pipe is the browser's fd 3 (commands in) and fd 4 (answers out).
    commands, answers = os.dup(to_chrome_r), os.dup(from_chrome_w)
    os.dup2(commands, 3)
    os.dup2(answers, 4)


proc = subprocess.Popen(
    [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
     "--no-default-browser-check", "--remote-debugging-pipe",
     "--user-data-dir=" + os.path.join(work, "profile"), "about:blank"],
    preexec_fn=protocol_fds, close_fds=False, start_new_session=True, stdin=subprocess.DEVNULL,
    stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "chromium.log"), "w"),
    # Its own scratch files go with the test's folder too, whatever way it is ended.
    env=dict(os.environ, TMPDIR=work))
os.close(to_chrome_r)
os.close(from_chrome_w)
buffer = b""
next_id = 0
events = []


def end_browser():
    """Ends the browser with its helper processes, which would otherwise go on writing into the
    profile in WORKDIR while the test removes it; returns once none of them is left."""
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.wait()
    for _ in range(1000):
        try:
            os.killpg(proc.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.01)


def fail(message):
    print("FAIL: " + message)
    end_browser()
    sys.exit(1)


def read_message(deadline):
    global buffer
    while b"\0" not in buffer:
        if time.time() > deadline:
            fail("no answer from chromium")
        chunk = os.read(from_chrome_r, 65536)
        if not chunk:
            fail("chromium closed the pipe")
        buffer += chunk
    raw, buffer = buffer.split(b"\0", 1)
    return json.loads(raw)


def send(method, params=None, session=None, timeout=30):
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(to_chrome_w, json.dumps(message).encode() + b"\0")
    deadline = time.time() + timeout
    while True:
        answer = read_message(deadline)
        if answer.get("id") == next_id:
            if "error" in answer:
                fail(method + ": " + json.dumps(answer["error"]))
            return answer.get("result", {})
        events.append(answer)


def wait_event(name, timeout=30):
    deadline = time.time() + timeout
    while True:
        for i, event in enumerate(events):
            if event.get("method") == name:
                del events[i]
                return event
        events.append(read_message(deadline))


def evaluate(session, expression, timeout=30):
    result = send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                       "returnByValue": True}, session, timeout)
    if "exceptionDetails" in result:
        fail("script failed: " + json.dumps(result["exceptionDetails"]))
    return result["result"].get("value")


target = send("Target.createTarget", {"url": "about:blank"})["targetId"]
session = send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
send("Page.enable", session=session)
send("Page.navigate", {"url": url}, session)
wait_event("Page.loadEventFired")

state = evaluate(session, """new Promise(resolve => {
  setTimeout(() => resolve('timed out'), 20000);
  navigator.serviceWorker.ready.then(r => {
    const w = r.active;
    if (w.state === 'activated') resolve(w.state);
    w.addEventListener('statechange', () => { if (w.state === 'activated') resolve(w.state); });
  });
})""", 40)
if state != "activated":
    fail("the service worker is " + str(state))

manifest = send("Page.getAppManifest", session=session)
if manifest.get("errors"):
    fail("manifest errors: " + json.dumps(manifest["errors"]))
errors = send("Page.getInstallabilityErrors", session=session).get("installabilityErrors", [])
if errors:
    fail("not installable: " + json.dumps(errors))
cached = evaluate(session, "caches.keys().then(k => caches.open(k[0])).then(c => c.keys())"
                           ".then(r => r.map(q => new URL(q.url).pathname).sort().join(' '))")

# Offline: the server goes away and the page comes back from the cache.
open(os.path.join(work, "stop-server"), "w").close()
deadline = time.time() + 30
while not os.path.exists(os.path.join(work, "server-stopped")):
    if time.time() > deadline:
        fail("the server did not stop")
    time.sleep(0.05)
send("Page.reload", {"ignoreCache": False}, session)
wait_event("Page.loadEventFired")
shown = evaluate(session, """JSON.stringify({
  text: document.body.innerText,
  script: typeof hello,
  color: getComputedStyle(document.querySelector('.page')).color,
  controlled: !!navigator.serviceWorker.controller})""")
result = json.loads(shown)
if "Fixture App" not in result["text"] or result["script"] != "function" or \
        result["color"] != "rgb(255, 0, 0)":
    fail("offline page: " + shown + " cached: " + str(cached))
print("OK " + shown + " cached: " + str(cached))
end_browser()
sys.exit(0)
