#!/usr/bin/python3
"""Measures a roadmap page in headless Chromium: how long after opening it the
first tune is drawn, and the longest task while scrolling through all of it.

    /usr/bin/python3 tests/view/measure_page.py roadmaps.html

Not part of the test suite: the figures depend on the machine. Prints the
time to the first drawing, the longest task on opening and while scrolling,
and the number of tasks over 200 ms.
"""

import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from browser_test import start_browser  # noqa: E402

# Collects every long task from the very start of the page.
WATCH_TASKS = """
window.longTasks = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
}).observe({ type: 'longtask', buffered: true });
"""


def main():
    page = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        try:
            browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_TASKS})
            browser.get(page.as_uri())
            # The time from the start of navigation to the first drawing.
            for _ in range(200):
                first = browser.execute_script(
                    "const m = performance.getEntriesByName('first-tune-drawn'); return m.length ? m[0].startTime : null")
                if first is not None:
                    break
                time.sleep(0.05)
            opening = browser.execute_script("return window.longTasks.slice()")
            step = browser.execute_script("return window.innerHeight")
            # A screen at a time, each shown before the next.
            started = time.time()
            browser.set_script_timeout(3600)
            drawn, tunes, height = browser.execute_async_script("""
                const steps = arguments[0];
                const done = arguments[arguments.length - 1];
                const frame = () => new Promise((next) => requestAnimationFrame(() => setTimeout(next, 0)));
                // Which tunes were drawn at some point, to show that scrolling drew them.
                const cards = Array.from(document.querySelectorAll('main > section.tune:not(.failed)'));
                const drawn = new Set();
                (async () => {
                  // Tunes take their real height once drawn, so the end is read anew at each step.
                  const end = () => Math.min(document.documentElement.scrollHeight, steps * window.innerHeight);
                  for (let y = 0; y < end(); y += window.innerHeight) {
                    window.scrollTo(0, y);
                    await frame();
                    for (const card of cards) if (card.drawnVersion) drawn.add(card);
                  }
                  done([drawn.size, cards.length, document.documentElement.scrollHeight]);
                })();""", int(sys.argv[2]) if len(sys.argv) > 2 else 1e9)
            scrolled = time.time() - started
            tasks = browser.execute_script("return window.longTasks.slice()")[len(opening):]
        finally:
            browser.quit()
    longest = lambda list: max((d for _, d in list), default=0)
    print(f"page: {page.stat().st_size} bytes, {height} px high, scrolled in {height // step + 1} steps, {scrolled:.1f} s")
    print(f"first tune drawn: {first:.0f} ms after navigation start")
    print(f"tunes drawn while scrolling: {drawn} of {tunes}")
    print(f"longest task while opening: {longest(opening):.0f} ms")
    if "--tasks" in sys.argv:
        print([round(d) for _, d in tasks])
    print(f"longest task while scrolling: {longest(tasks):.0f} ms; tasks over 200 ms: "
          f"{sum(1 for _, d in tasks if d > 200)} of {len(tasks)} long tasks")


if __name__ == "__main__":
    main()
