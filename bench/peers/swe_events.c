/*
 * Peer for the speed benchmark: one body's rising, setting, meridian transit,
 * dawn or dusk, date after date as a table program walks them, by the Swiss
 * Ephemeris' rise/set function (swe_rise_trans) over its files of the JPL
 * ephemeris DE431 (Debian swe-data).
 *
 *   swe_events BODY EVENT FIRST_JD_UT DAYS LAT LON_DEG ZONE_HOURS
 *
 * BODY mercury..neptune, sun, moon; EVENT rise, set, transit, dawn, dusk.
 * Each local date (midnight at FIRST_JD_UT + n - ZONE_HOURS / 24) is asked for
 * its next event; an event beyond the date is not one of its own and is
 * left. Writes each event's Julian Day (UT) on standard output and, on
 * standard error, the seconds of the walk alone (no start-up).
 *
 * Built by bench/accurate_peers_speed.py with gcc -O2 ... -lswe -lm; never part
 * of the program.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <swephexp.h>

static int body_code(const char *name)
{
    static const char *const names[] = {"sun", "moon", "mercury", "venus", "mars",
                                        "jupiter", "saturn", "uranus", "neptune"};
    static const int codes[] = {SE_SUN, SE_MOON, SE_MERCURY, SE_VENUS, SE_MARS,
                                SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE};
    for (int i = 0; i < 9; ++i)
        if (strcmp(name, names[i]) == 0) return codes[i];
    return -1;
}

static int event_flags(const char *name)
{
    if (strcmp(name, "rise") == 0) return SE_CALC_RISE;
    if (strcmp(name, "set") == 0) return SE_CALC_SET;
    if (strcmp(name, "transit") == 0) return SE_CALC_MTRANSIT;
    if (strcmp(name, "dawn") == 0) return SE_CALC_RISE | SE_BIT_ASTRO_TWILIGHT;
    if (strcmp(name, "dusk") == 0) return SE_CALC_SET | SE_BIT_ASTRO_TWILIGHT;
    return -1;
}

int main(int argc, char **argv)
{
    if (argc != 8) {
        fprintf(stderr, "usage: swe_events BODY EVENT FIRST_JD_UT DAYS LAT LON_DEG ZONE_HOURS\n");
        return 2;
    }
    const int body = body_code(argv[1]), flags = event_flags(argv[2]);
    if (body < 0 || flags < 0) {
        fprintf(stderr, "swe_events: unknown body or event\n");
        return 2;
    }
    const double first = atof(argv[3]);
    const long days = atol(argv[4]);
    double geopos[3] = {atof(argv[6]), atof(argv[5]), 0};
    const double zone = atof(argv[7]) / 24.0;
    swe_set_ephe_path("/usr/share/libswe/ephe");

    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    char serr[AS_MAXCH];
    long found = 0;
    for (long n = 0; n < days; ++n) {
        const double midnight = first + (double)n - zone;
        double tret[10] = {0};
        const int r = swe_rise_trans(midnight, body, NULL, SEFLG_SWIEPH, flags, geopos, 0, 0, tret, serr);
        if (r == ERR) {
            fprintf(stderr, "swe_events: %s\n", serr);
            return 1;
        }
        if (r == 0 && tret[0] < midnight + 1.0) {
            printf("%.8f\n", tret[0]);
            ++found;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    swe_close();
    fprintf(stderr, "%ld events\n%.6f\n", found, (double)(t1.tv_sec - t0.tv_sec) + 1e-9 * (double)(t1.tv_nsec - t0.tv_nsec));
    return 0;
}
