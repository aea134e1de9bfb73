"""Two searches at once on two Python threads: the searches release the
interpreter's lock, so a year of every body at Cluj-Napoca and ten years of
Mars at Santiago run side by side.

    PYTHONPATH=build/python python3 examples/two_searches.py
"""
import threading
import time

import planet_events as pe

zero = time.perf_counter()
spans = {}


def timed(name, **query):
    begun = time.perf_counter() - zero
    rows = pe.events(**query, cache=None)
    spans[name] = (begun, time.perf_counter() - zero, len(rows))


other = threading.Thread(target=timed, args=("ten years of Mars at Santiago",),
                         kwargs=dict(lat=-33.45, lon=-70.67, tz="America/Santiago", bodies="mars",
                                     events="rise,set,transit", start="2027-01-01", end="2036-12-31"))
other.start()
timed("a year of every body at Cluj-Napoca", place="Cluj-Napoca", bodies="all,sun,moon", events="all", year=2027)
other.join()
for name, (begun, ended, rows) in spans.items():
    print(f"{name:38} {rows:6} rows, from {begun * 1000:6.1f} ms to {ended * 1000:6.1f} ms")
(a0, a1, _), (b0, b1, _) = spans.values()
print("side by side:", "yes" if a0 < b1 and b0 < a1 else "no")
