#!/usr/bin/env python3
"""Drives headless Chromium through its DevTools protocol (over a pipe) against a served web app:
the page loads, its service worker activates, Chromium finds the app installable, and once the
test has stopped the server the page reloads from the service worker's cache.

Usage: pwa_check.py CHROMIUM URL WORKDIR. The test stops its server when WORKDIR/stop-server
appears and answers with WORKDIR/server-stopped. Prints OK and exits 0 when every check held."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from devtools_pipe import Browser  # noqa: E402

chromium, url, work = sys.argv[1:4]
browser = Browser(chromium, work)
send, wait_event, evaluate, fail = browser.send, browser.wait_event, browser.evaluate, browser.fail

session = browser.open_page()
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
browser.end()
sys.exit(0)
