// Peer for the accuracy check of the accurate method: every rising, setting,
// upper transit, dawn and dusk of one body in a span of UT, with Astronomy
// Engine (npm package astronomy-engine, installed into bench/ by npm; used
// here only, never linked into the program).
//
//   node bench/peers/astronomy_events.js BODY EVENTS FROM_JD TO_JD LAT LON_DEG
//
// BODY: mercury ... neptune, sun, moon; EVENTS: comma list of rise, set,
// transit, dawn, dusk. Prints "event jd" lines (UT Julian Dates), each event's
// list in time order. Conventions: the site at sea level; rising and setting
// with Astronomy Engine's own convention (a planet's centre, the Sun's and the
// Moon's upper limb, on a horizon 34' below the true one); dawn and dusk the
// Sun's centre 18 degrees below; transit the topocentric hour angle 0.
'use strict';
const path = require('path');
const Astronomy = require(path.join(__dirname, '..', 'node_modules', 'astronomy-engine'));

const BODIES = {
    mercury: Astronomy.Body.Mercury, venus: Astronomy.Body.Venus, mars: Astronomy.Body.Mars,
    jupiter: Astronomy.Body.Jupiter, saturn: Astronomy.Body.Saturn, uranus: Astronomy.Body.Uranus,
    neptune: Astronomy.Body.Neptune, sun: Astronomy.Body.Sun, moon: Astronomy.Body.Moon,
};
const J2000 = 2451545.0;
const STEP = 1 / 1440;  // go on one minute after each event

function walk(body, event, from, to, observer) {
    const out = [];
    let t = from;
    while (t < to) {
        const start = new Astronomy.AstroTime(t - J2000);
        let found;
        if (event === 'transit') found = Astronomy.SearchHourAngle(body, observer, 0, start, +1).time;
        else if (event === 'rise') found = Astronomy.SearchRiseSet(body, observer, +1, start, 2);
        else if (event === 'set') found = Astronomy.SearchRiseSet(body, observer, -1, start, 2);
        else if (event === 'dawn') found = Astronomy.SearchAltitude(body, observer, +1, start, 2, -18);
        else if (event === 'dusk') found = Astronomy.SearchAltitude(body, observer, -1, start, 2, -18);
        else throw new Error('unknown event ' + event);
        if (!found) { t += 2; continue; }  // none within two days: go on from there
        const jd = found.ut + J2000;
        if (jd >= to) break;
        out.push(jd);
        t = jd + STEP;
    }
    return out;
}

function main(argv) {
    if (argv.length !== 6) {
        process.stderr.write('usage: astronomy_events.js BODY EVENTS FROM_JD TO_JD LAT LON_DEG\n');
        process.exit(2);
    }
    const body = BODIES[argv[0]];
    const observer = new Astronomy.Observer(Number(argv[4]), Number(argv[5]), 0);
    const lines = [];
    const started = process.hrtime.bigint();
    for (const event of argv[1].split(',')) {
        for (const jd of walk(body, event, Number(argv[2]), Number(argv[3]), observer))
            lines.push(event + ' ' + jd.toFixed(9));
    }
    // PEER_TIME=1: the seconds of the walks alone (no start-up) on stderr.
    if (process.env.PEER_TIME) process.stderr.write(String(Number(process.hrtime.bigint() - started) / 1e9) + '\n');
    process.stdout.write(lines.join('\n') + (lines.length ? '\n' : ''));
}

main(process.argv.slice(2));
