// Peer for the accuracy check of the observer's sky (bench/accuracy_sky.py),
// with Astronomy Engine (npm package astronomy-engine, installed into bench/
// by npm; used here only, never linked into the program).
//
//   node bench/peers/astronomy_sky.js events EVENTS FROM_JD TO_JD LAT LON_DEG
//       EVENTS: comma list of civil-dawn, civil-dusk, nautical-dawn,
//       nautical-dusk (SearchAltitude of the Sun's centre at -6 and -12
//       degrees), sun-lower-transit, moon-lower-transit, jupiter-lower-transit
//       (SearchHourAngle 12); prints "event jd" lines (UT Julian Dates)
//   node bench/peers/astronomy_sky.js quarters FROM_JD TO_JD
//       SearchMoonQuarter and NextMoonQuarter: "new-moon jd", ...
//   node bench/peers/astronomy_sky.js magnitudes JD
//       Illumination: "planet magnitude" lines
'use strict';
const path = require('path');
const Astronomy = require(path.join(__dirname, '..', 'node_modules', 'astronomy-engine'));

const J2000 = 2451545.0;
const STEP = 1 / 1440;
const QUARTERS = ['new-moon', 'first-quarter', 'full-moon', 'last-quarter'];
const PLANETS = ['Mercury', 'Venus', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune'];

function time(jd) { return new Astronomy.AstroTime(jd - J2000); }

function walk(event, from, to, observer) {
    const out = [];
    let t = from;
    while (t < to) {
        let found;
        if (event.endsWith('lower-transit')) {
            const name = event.split('-')[0];
            const body = Astronomy.Body[name.charAt(0).toUpperCase() + name.slice(1)];
            found = Astronomy.SearchHourAngle(body, observer, 12, time(t), +1).time;
        } else {
            const altitude = event.startsWith('civil') ? -6 : -12;
            const direction = event.endsWith('dawn') ? +1 : -1;
            found = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, time(t), 2, altitude);
        }
        if (!found) { t += 2; continue; }
        const jd = found.ut + J2000;
        if (jd >= to) break;
        out.push(event + ' ' + jd.toFixed(9));
        t = jd + STEP;
    }
    return out;
}

function main(argv) {
    const lines = [];
    if (argv[0] === 'events') {
        const observer = new Astronomy.Observer(Number(argv[4]), Number(argv[5]), 0);
        for (const event of argv[1].split(',')) lines.push(...walk(event, Number(argv[2]), Number(argv[3]), observer));
    } else if (argv[0] === 'quarters') {
        let q = Astronomy.SearchMoonQuarter(time(Number(argv[1])));
        while (q.time.ut + J2000 < Number(argv[2])) {
            lines.push(QUARTERS[q.quarter] + ' ' + (q.time.ut + J2000).toFixed(9));
            q = Astronomy.NextMoonQuarter(q);
        }
    } else if (argv[0] === 'magnitudes') {
        for (const p of PLANETS)
            lines.push(p.toLowerCase() + ' ' + Astronomy.Illumination(Astronomy.Body[p], time(Number(argv[1]))).mag.toFixed(4));
    } else {
        process.stderr.write('usage: see the head of astronomy_sky.js\n');
        process.exit(2);
    }
    process.stdout.write(lines.join('\n') + (lines.length ? '\n' : ''));
}

main(process.argv.slice(2));
