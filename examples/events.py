"""The issue's example: a week of the Sun's and the Moon's risings and
settings at Cluj-Napoca, and a night's sky at Bucharest.

    PYTHONPATH=build/python python3 examples/events.py
"""
import planet_events as pe

for r in pe.events(place="Cluj-Napoca", bodies=["sun", "moon"], events=["rise", "set"], start="2027-06-01", days=7):
    print(r.date, r.body, r.event, r.local_time, r.state)

night = pe.tonight(lat=44.43, lon=26.10, date="2027-03-15")
print(f"\nThe night of {night.heading.start} ({night.heading.zone}): sunset {night.sunset.time:%H:%M}, "
      f"astronomical dusk {night.astronomical_dusk.time:%H:%M}, sunrise {night.sunrise.time:%H:%M}; "
      f"the Moon {night.moon_phase}, {night.moon_illuminated:.0%} lit")
for p in night.planets:
    if p.no_window:
        print(f"  {p.planet:8} {p.no_window}")
    else:
        print(f"  {p.planet:8} {p.window_start.time:%H:%M} to {p.window_end.time:%H:%M}, "
              f"best {p.best.time:%H:%M} at {p.best_altitude:.0f}°, magnitude {p.magnitude:.1f}")

try:
    pe.events(place="Clujj", bodies="sun", events="rise")
except ValueError as refused:
    print(f"\nrefused: {refused}")
