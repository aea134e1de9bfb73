// Peer for the year's phenomena: Astronomy Engine's own searches over a
// span of years (npm package astronomy-engine, installed into bench/ by npm;
// used here only, never linked), printed as bench/accurate/phenomena_events
// prints ours:
//
//   phenomenon,body,other,jd_ut,value,dt=SECONDS[,kind=K][,contact=jd_ut ...]
//
//   node bench/peers/astronomy_phenomena.js FIRST_YEAR YEARS LAT LON
//
// What it has: the seasons, the Earth's, the Moon's and the planets'
// apsides, the conjunctions and oppositions (SearchRelativeLongitude: the
// heliocentric longitudes of the Earth and the planet, its definition),
// the greatest elongations, lunar eclipses (contacts from the peak and the
// semi-durations), solar eclipses (global; local contacts at the site) and
// the transits. No stations and no appulses.
'use strict';
const path = require('path');
const A = require(path.join(__dirname, '..', 'node_modules', 'astronomy-engine'));

const [first, years, lat, lon] = process.argv.slice(2).map(Number);
const J2000 = 2451545.0;
const PLANETS = ['Mercury', 'Venus', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune'];
const t0 = A.MakeTime(new Date(Date.UTC(first, 0, 1)));
const t1 = A.MakeTime(new Date(Date.UTC(first + years, 0, 1)));
const out = [];

function line(name, body, time, value, extra) {
    const dt = (time.tt - time.ut) * 86400;
    out.push([name, body, '', (time.ut + J2000).toFixed(8), value, 'dt=' + dt.toFixed(3)].concat(extra || []).join(','));
}
const jd = (t) => (t.ut + J2000).toFixed(8);

for (let y = first; y < first + years; ++y) {
    const s = A.Seasons(y);
    line('march-equinox', 'sun', s.mar_equinox, 0);
    line('june-solstice', 'sun', s.jun_solstice, 0);
    line('september-equinox', 'sun', s.sep_equinox, 0);
    line('december-solstice', 'sun', s.dec_solstice, 0);
}
for (let a = A.SearchPlanetApsis(A.Body.Earth, t0); a.time.ut < t1.ut; a = A.NextPlanetApsis(A.Body.Earth, a))
    line(a.kind === A.ApsisKind.Pericenter ? 'earth-perihelion' : 'earth-aphelion', 'sun', a.time, a.dist_au);
for (let a = A.SearchLunarApsis(t0); a.time.ut < t1.ut; a = A.NextLunarApsis(a))
    line(a.kind === A.ApsisKind.Pericenter ? 'perigee' : 'apogee', 'moon', a.time, a.dist_km);
for (const p of PLANETS) {
    const body = A.Body[p], name = p.toLowerCase();
    for (let a = A.SearchPlanetApsis(body, t0); a.time.ut < t1.ut; a = A.NextPlanetApsis(body, a))
        line(a.kind === A.ApsisKind.Pericenter ? 'perihelion' : 'aphelion', name, a.time, a.dist_au);
    const inner = p === 'Mercury' || p === 'Venus';
    for (const target of [0, 180]) {
        let t = t0;
        for (;;) {
            const found = A.SearchRelativeLongitude(body, target, t);
            if (found.ut >= t1.ut) break;
            const kind = inner ? (target === 0 ? 'inferior-conjunction' : 'superior-conjunction')
                               : (target === 0 ? 'opposition' : 'conjunction');
            line(kind, name, found, 0);
            t = found.AddDays(1);
        }
    }
    if (inner) {
        for (let t = t0; ;) {
            const e = A.SearchMaxElongation(body, t);
            if (e.time.ut >= t1.ut) break;
            line(e.visibility === 'evening' ? 'greatest-elongation-east' : 'greatest-elongation-west', name, e.time,
                 e.elongation);
            t = e.time.AddDays(1);
        }
        for (let tr = A.SearchTransit(body, t0); tr.peak.ut < t1.ut; tr = A.NextTransit(body, tr.finish))
            line('sun-transit', name, tr.peak, 0, ['I=' + jd(tr.start), 'max=' + jd(tr.peak), 'IV=' + jd(tr.finish)]);
    }
}
const minutes = (t, m) => (t.ut + m / 1440 + J2000).toFixed(8);
for (let e = A.SearchLunarEclipse(t0); e.peak.ut < t1.ut; e = A.NextLunarEclipse(e.peak)) {
    const c = ['kind=' + e.kind, 'P1=' + minutes(e.peak, -e.sd_penum)];
    if (e.sd_partial > 0) c.push('U1=' + minutes(e.peak, -e.sd_partial));
    if (e.sd_total > 0) c.push('U2=' + minutes(e.peak, -e.sd_total));
    c.push('max=' + jd(e.peak));
    if (e.sd_total > 0) c.push('U3=' + minutes(e.peak, e.sd_total));
    if (e.sd_partial > 0) c.push('U4=' + minutes(e.peak, e.sd_partial));
    c.push('P4=' + minutes(e.peak, e.sd_penum));
    line('lunar-eclipse', 'moon', e.peak, e.obscuration, c);
}
const observer = new A.Observer(lat, lon, 0);
for (let e = A.SearchGlobalSolarEclipse(t0); e.peak.ut < t1.ut; e = A.NextGlobalSolarEclipse(e.peak)) {
    const c = ['kind=' + e.kind];
    // The local eclipse of the same new moon, if the site has one.
    const local = A.SearchLocalSolarEclipse(e.peak.AddDays(-0.5), observer);
    if (Math.abs(local.peak.time.ut - e.peak.ut) < 0.5)
        c.push('C1=' + jd(local.partial_begin.time), 'max=' + jd(local.peak.time), 'C4=' + jd(local.partial_end.time));
    line('solar-eclipse', 'sun', e.peak, e.obscuration || 0, c);
}
process.stdout.write(out.join('\n') + '\n');
