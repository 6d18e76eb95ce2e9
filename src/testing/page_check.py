#!/usr/bin/env python3
"""Loads a page in headless Chromium and tells what a person with the browser's developer tools
open would see: the value of a script run once the page has loaded, every uncaught error, every
request that failed or was answered with an error status, the browser's own error lines, the
console calls, and the manifest the page links.

Usage: page_check.py CHROMIUM URL WORKDIR EXPRESSION. EXPRESSION may give a promise. Prints one
line of JSON: {"value", "exceptions", "failed", "log", "console", "manifest", "manifestErrors"}."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_pipe import Browser  # noqa: E402

chromium, url, work, expression = sys.argv[1:5]
browser = Browser(chromium, work)
session = browser.open_page("Runtime", "Network", "Log")
browser.send("Page.navigate", {"url": url}, session)
browser.wait_event("Page.loadEventFired")
value = browser.evaluate(session, expression)
manifest = browser.send("Page.getAppManifest", session=session)
# Everything the page did until now has arrived before this answer.
browser.send("Runtime.evaluate", {"expression": "0"}, session)

report = {"value": value, "exceptions": [], "failed": [], "log": [], "console": [],
          "manifest": manifest.get("url", ""), "manifestErrors": manifest.get("errors", [])}
requested = {}
for event in browser.events:
    method, params = event.get("method"), event.get("params", {})
    if method == "Network.requestWillBeSent":
        requested[params["requestId"]] = params["request"]["url"]
    elif method == "Runtime.exceptionThrown":
        details = params["exceptionDetails"]
        report["exceptions"].append(details.get("exception", {}).get("description")
                                    or details.get("text", ""))
    elif method == "Network.responseReceived" and params["response"]["status"] >= 400:
        report["failed"].append("%d %s" % (params["response"]["status"],
                                           params["response"]["url"]))
    elif method == "Network.loadingFailed" and not params.get("canceled"):
        report["failed"].append(params.get("errorText", "") + " " +
                                requested.get(params["requestId"], "?"))
    elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
        report["log"].append(params["entry"]["text"])
    elif method == "Runtime.consoleAPICalled":
        report["console"].append(params["type"] + ": " + " ".join(
            str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
print(json.dumps(report))
browser.end()
