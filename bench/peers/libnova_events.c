/*
 * Peer for the benchmarks: the local time of a planet's rising, setting or
 * meridian transit, date after date, computed with libnova's rise/set/transit
 * search (ln_get_body_rst_horizon over the library's VSOP87 planet
 * positions), written in the same line layout as planet-events.
 *
 *   libnova_events PLANET EVENT YEAR MONTH DAY DAYS LAT LON_HOURS ZONE OUTFILE [--of-date]
 *
 * PLANET 1..7 (Mercury..Neptune), EVENT 1 rise, 2 set, 3 transit; LAT in
 * degrees north, LON_HOURS in hours east, ZONE in whole hours east (local =
 * UT + ZONE). The horizon is lowered 34' (-0.5667 deg), the planet's centre.
 *
 * libnova's planet coordinates are referred to the mean equator and equinox
 * of J2000; its search compares them with the apparent sidereal time of the
 * date. With --of-date the positions are first precessed to the date, which
 * removes the resulting error (about 1.5 min of time by 2027).
 *
 * On a few dates in a thousand the library's search returns a time well off
 * (up to about three hours): when another of the three events it computes
 * together falls at the edge of its day, the corrections of all three go
 * astray. This program is a peer for speed; the accuracy check uses PyEphem.
 *
 * Built by bench/compare_peers.py with gcc -O2 ... -lnova -lm; never part of
 * the program.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libnova/libnova.h>

typedef void (*coords_fn)(double, struct ln_equ_posn *);

static const coords_fn planet_coords[8] = {
    NULL, ln_get_mercury_equ_coords, ln_get_venus_equ_coords, ln_get_mars_equ_coords,
    ln_get_jupiter_equ_coords, ln_get_saturn_equ_coords, ln_get_uranus_equ_coords,
    ln_get_neptune_equ_coords};
static const char *const planet_names[8] = {"",        "Mercur", "Venus",  "Marte",
                                            "Jupiter", "Saturn", "Uranus", "Neptun"};
static const char *const event_words[4] = {"", "rasarit", "apus", "trecere la meridian"};

static coords_fn stock_coords;

static void coords_of_date(double jd, struct ln_equ_posn *out)
{
    struct ln_equ_posn mean2000;
    stock_coords(jd, &mean2000);
    ln_get_equ_prec(&mean2000, jd, out);
}

static int event_kind;
static struct ln_lnlat_posn observer;
static coords_fn coords;
static const double horizon = -34.0 / 60.0;

/* One call of the library's search from jd: the event's JD, or NAN when the
 * planet does not cross the horizon (circumpolar, either way). */
static double search(double jd)
{
    struct ln_rst_time rst;
    if (ln_get_body_rst_horizon(jd, &observer, coords, horizon, &rst) != 0) return NAN;
    return event_kind == 1 ? rst.rise : event_kind == 2 ? rst.set : rst.transit;
}

static int compare_doubles(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static void split_hours(double v, int *hours, int *minutes)
{
    const double whole = trunc(v);
    *hours = (int)whole;
    *minutes = (int)nearbyint((v - whole) * 60.0);
}

int main(int argc, char **argv)
{
    if (argc < 11) {
        fprintf(stderr,
                "usage: %s PLANET EVENT YEAR MONTH DAY DAYS LAT LON_HOURS ZONE OUTFILE [--of-date]\n",
                argv[0]);
        return 2;
    }
    const int planet = atoi(argv[1]);
    event_kind = atoi(argv[2]);
    struct ln_date start = {atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), 0, 0, 0.0};
    const long days = atol(argv[6]);
    observer.lat = atof(argv[7]);
    observer.lng = atof(argv[8]) * 15.0; /* degrees east */
    const int zone = atoi(argv[9]);
    const char *out_path = argv[10];
    const int of_date = argc > 11 && strcmp(argv[11], "--of-date") == 0;
    if (planet < 1 || planet > 7 || event_kind < 1 || event_kind > 3 || days < 1) {
        fprintf(stderr, "bad planet, event or number of days\n");
        return 2;
    }
    stock_coords = planet_coords[planet];
    coords = of_date ? coords_of_date : stock_coords;

    /* Local midnight of the first date, in UT. */
    const double base = ln_get_julian_day(&start) - zone / 24.0;

    /* One search per date, each from local noon of the day before, so that
     * the searches' window edges stay away from local midnight. */
    size_t cap = (size_t)days * 2 + 16, count = 0;
    double *events = malloc(cap * sizeof *events);
    if (!events) return 1;
    for (long k = -1; k <= days; ++k) {
        const double e = search(base + k - 0.5);
        if (!isnan(e)) events[count++] = e;
    }
    qsort(events, count, sizeof *events, compare_doubles);

    /* The same event found from two neighbouring windows. */
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (kept == 0 || events[i] - events[kept - 1] > 1.0 / 24.0) events[kept++] = events[i];
    count = kept;

    /* A window of one day can hold two events (intervals just under a day)
     * and yield only one: look once more inside every gap longer than usual. */
    for (size_t i = 0; i + 1 < count; ++i) {
        if (events[i + 1] - events[i] < 1.3) continue;
        const double e = search(events[i] + 0.6);
        if (isnan(e) || e < events[i] + 0.1 || e > events[i + 1] - 0.1) continue;
        if (count == cap) {
            cap *= 2;
            double *grown = realloc(events, cap * sizeof *events);
            if (!grown) return 1;
            events = grown;
        }
        memmove(events + i + 2, events + i + 1, (count - i - 1) * sizeof *events);
        events[i + 1] = e;
        ++count;
    }

    FILE *out = fopen(out_path, "wb");
    if (!out) {
        perror(out_path);
        return 3;
    }
    size_t next = 0;
    for (long k = 0; k < days; ++k) {
        double found[2];
        int n = 0;
        while (next < count && events[next] < base + k) ++next;
        for (size_t j = next; j < count && events[j] < base + k + 1 && n < 2; ++j)
            found[n++] = (events[j] - (base + k)) * 24.0;
        struct ln_date date;
        ln_get_date(base + k + zone / 24.0 + 1e-6, &date);
        int h1 = 1000, m1 = 0, h2 = 0, m2 = 0;
        if (n > 0) split_hours(found[0], &h1, &m1);
        fprintf(out, "%7s %s %2d.%2d.%4d :   %2d %2d", planet_names[planet], event_words[event_kind],
                date.days, date.months, date.years, h1, m1);
        if (n > 1) {
            split_hours(found[1], &h2, &m2);
            fprintf(out, " ; %2d %2d", h2, m2);
        }
        fputs("\r\n", out);
    }
    free(events);
    return fclose(out) == 0 ? 0 : 3;
}
