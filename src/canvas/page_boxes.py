#!/usr/bin/python3
# Loads an exported canvas page in WebKitGTK and prints, one line each, "tag left top width
# height" of every element inside the content box, measured from the box's top-left corner.
import sys
import warnings

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

SCRIPT = """
(function () {
  var box = document.querySelector('.content').getBoundingClientRect();
  var out = [];
  document.querySelectorAll('.content IMG, .content DIV').forEach(function (e) {
    var r = e.getBoundingClientRect();
    out.push([e.tagName, Math.round(r.left - box.left), Math.round(r.top - box.top),
              Math.round(r.width), Math.round(r.height)].join(' '));
  });
  return out.join('\\n');
})()
"""

result = {"text": None}


def finished(view, task):
    try:
        value = view.run_javascript_finish(task)
        result["text"] = value.get_js_value().to_string()
    except GLib.Error as e:
        result["text"] = "error " + e.message
    Gtk.main_quit()


def loaded(view, event):
    if event == WebKit2.LoadEvent.FINISHED:
        view.run_javascript(SCRIPT, None, finished)


Gtk.init(None)
window = Gtk.OffscreenWindow()
window.set_default_size(1200, 1200)
view = WebKit2.WebView()
view.connect("load-changed", loaded)
window.add(view)
window.show_all()
with open(sys.argv[1], encoding="utf-8") as f:
    view.load_html(f.read(), "file:///")
GLib.timeout_add_seconds(60, Gtk.main_quit)
Gtk.main()
print(result["text"] or "")
