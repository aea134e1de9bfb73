// The year's phenomena by their row.
#include "accurate/phenomena_list.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <erfam.h>

#include "accurate/eclipses.hpp"
#include "accurate/planet_phenomena.hpp"
#include "accurate/seasons_apsides.hpp"

namespace pe {

namespace {

// Turns the results of the searches for seasons, apsides, alignments, appulses, eclipses and
// transits into one common record, ListedPhenomenon. FindListedFamily picks the search by
// quantity, hands it the place cache and the span, and converts the results itself or through a
// helper of the unnamed namespace. A record starts in At and, except for the seasons, then takes a
// unit and a value, with angles changed from radians to degrees. Eclipses and transits also go
// through AddContacts, which pairs the contacts with the name tables by index alone.
constexpr double KilometresPerAu = ERFA_DAU / 1000.0;

// Sets other to the body itself, so a phenomenon of one body never names a second one; Appulses
// overwrites it. Unit, value, kind and contacts keep their defaults until the caller fills them.
ListedPhenomenon At(Phenomenon event, Body body, double ut)
{
    ListedPhenomenon p;
    p.event = event;
    p.body = body;
    p.other = body;
    p.time.ut = ut;
    return p;
}

// The altitude comes in radians and leaves in degrees. The occurs flag is not carried over, so
// callers must drop contacts that do not occur beforehand, as AddContacts does.
ListedContact ContactOf(std::string_view name, std::string_view title, const Contact& c)
{
    ListedContact l;
    l.name = name;
    l.title = title;
    l.time.ut = c.utDays;
    l.altitude = c.altitude * ERFA_DR2D;
    l.visible = c.visible;
    return l;
}

std::vector<ListedPhenomenon> Seasons(PlaceCache& cache, double t0, double t1)
{
    // Indexed by Season::quarter, so the order is fixed: 0 is the March equinox and 3 the December
    // solstice. A quarter outside 0 to 3 would read past the array.
    constexpr Phenomenon quarters[4] = {Phenomenon::MarchEquinox, Phenomenon::JuneSolstice,
                                        Phenomenon::SeptemberEquinox, Phenomenon::DecemberSolstice};
    std::vector<ListedPhenomenon> out;
    for (const Season& s : FindSeasons(cache, t0, t1)) out.push_back(At(quarters[s.quarter], Body::Sun, s.utDays));
    return out;
}

// Shared by the Earth, the Moon and the planets: the caller names the two phenomena, since the
// same Apsis::Nearest is a perihelion for one and a perigee for another.
std::vector<ListedPhenomenon> Apsides(const std::vector<ApsisEvent>& found, Phenomenon nearest, Phenomenon farthest,
                                      Body body, ListedUnit unit)
{
    std::vector<ListedPhenomenon> out;
    for (const ApsisEvent& a : found) {
        ListedPhenomenon p = At(a.apsis == Apsis::Nearest ? nearest : farthest, body, a.utDays);
        p.unit = unit;
        // Distances arrive in astronomical units and only the Kilometres unit converts them:
        // 0.00257 au becomes about 384467 km. Any other unit passed here would get the plain au
        // figure.
        p.value = unit == ListedUnit::Kilometres ? a.distanceAu * KilometresPerAu : a.distanceAu;
        out.push_back(p);
    }
    return out;
}

Phenomenon PhenomenonOf(SunAlignment a)
{
    switch (a) {
    case SunAlignment::Conjunction: return Phenomenon::Conjunction;
    case SunAlignment::InferiorConjunction: return Phenomenon::InferiorConjunction;
    case SunAlignment::SuperiorConjunction: return Phenomenon::SuperiorConjunction;
    case SunAlignment::Opposition: return Phenomenon::Opposition;
    }
    // Reached only by a value outside the named enumerators. The switch has no default, so a
    // compiler can warn when a new alignment lacks a case.
    return Phenomenon::Conjunction;
}

std::string_view KindWord(LunarEclipseKind k)
{
    switch (k) {
    case LunarEclipseKind::Penumbral: return "penumbral";
    case LunarEclipseKind::Partial: return "partial";
    case LunarEclipseKind::Total: return "total";
    }
    return "";
}

// Describes the eclipse as a whole, for the Earth at large; the overload for LocalSolarKind
// describes what the site gets, which can differ, so SolarEclipses stores both words.
std::string_view KindWord(SolarEclipseKind k)
{
    switch (k) {
    case SolarEclipseKind::Partial: return "partial";
    case SolarEclipseKind::Annular: return "annular";
    case SolarEclipseKind::Total: return "total";
    case SolarEclipseKind::Hybrid: return "hybrid";
    }
    return "";
}

// Unlike the other two overloads this one has a word for no eclipse, since an eclipse on the list
// may miss the site altogether.
std::string_view KindWord(LocalSolarKind k)
{
    switch (k) {
    case LocalSolarKind::None: return "none";
    case LocalSolarKind::Partial: return "partial";
    case LocalSolarKind::Annular: return "annular";
    case LocalSolarKind::Total: return "total";
    }
    return "";
}

// The contacts' names and titles, in the order of their enumerations.
struct ContactName {
    std::string_view name, title;
};
// Entry i names contact i of LunarEclipse::contacts. The array's size is fixed by
// LunarContactCount, so a forgotten entry would compile and give an empty name; a new contact
// needs its row at the same position as in the enumeration.
constexpr ContactName LunarContactNames[LunarContactCount] = {
    {"P1", "penumbral eclipse begins"}, {"U1", "partial eclipse begins"}, {"U2", "total eclipse begins"},
    {"max", "greatest eclipse"},   {"U3", "total eclipse ends"},     {"U4", "partial eclipse ends"},
    {"P4", "penumbral eclipse ends"}};
constexpr ContactName SolarContactNames[SolarContactCount] = {
    {"C1", "partial eclipse begins"}, {"C2", "central eclipse begins"}, {"max", "greatest eclipse here"},
    {"C3", "central eclipse ends"},   {"C4", "partial eclipse ends"}};
constexpr ContactName TransitContactNames[TransitContactCount] = {
    {"I", "ingress, outer contact"}, {"II", "ingress, inner contact"}, {"max", "greatest transit"},
    {"III", "egress, inner contact"}, {"IV", "egress, outer contact"}};

// Appends the contacts that occur, in array order, and raises p.visible when one of them is
// visible. It never lowers the flag, so a caller with its own verdict on visibility must set it
// afterwards.
template <std::size_t N, std::size_t M>
void AddContacts(ListedPhenomenon& p, const std::array<Contact, N>& contacts, const ContactName (&names)[M])
{
    static_assert(N == M, "a name for every contact");
    for (std::size_t i = 0; i < N; ++i) {
        // A skipped contact leaves no gap and its visible flag is not read. A partial lunar
        // eclipse has no total phase, so U2 and U3 drop out and the list runs P1, U1, max, U4, P4.
        if (!contacts[i].occurs) continue;
        p.contacts.push_back(ContactOf(names[i].name, names[i].title, contacts[i]));
        p.visible = p.visible || contacts[i].visible;
    }
}

std::vector<ListedPhenomenon> LunarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0, double t1)
{
    std::vector<ListedPhenomenon> out;
    for (const LunarEclipse& e : FindLunarEclipses(cache, site, t0, t1)) {
        // The entry is dated by its greatest phase, not by its first contact, so an eclipse that
        // begins before the date shown is normal.
        ListedPhenomenon p = At(Phenomenon::LunarEclipse, Body::Moon,
                                e.contacts[static_cast<int>(LunarContact::Greatest)].utDays);
        p.kind = KindWord(e.kind);
        p.unit = ListedUnit::Magnitude;
        // A penumbral eclipse does not reach the umbra, so its headline value is the penumbral
        // magnitude; partial and total ones take the umbral. Both remain in figures whichever is
        // chosen.
        p.value = e.kind == LunarEclipseKind::Penumbral ? e.penumbralMagnitude : e.umbralMagnitude;
        p.figures = {{"umbral magnitude", e.umbralMagnitude}, {"penumbral magnitude", e.penumbralMagnitude}};
        AddContacts(p, e.contacts, LunarContactNames);
        out.push_back(p);
    }
    return out;
}

std::vector<ListedPhenomenon> SolarEclipses(PlaceCache& cache, const ObserverGeometry& site, double t0, double t1)
{
    std::vector<ListedPhenomenon> out;
    for (const SolarEclipse& e : FindSolarEclipses(cache, site, t0, t1)) {
        // This is the greatest eclipse for the whole Earth. The contacts added below are the
        // site's own, so their "max" may have another time than the entry.
        ListedPhenomenon p = At(Phenomenon::SolarEclipse, Body::Sun, e.greatestUtDays);
        p.kind = KindWord(e.kind);
        p.localKind = KindWord(e.local.kind);
        p.unit = ListedUnit::Magnitude;
        p.value = e.magnitude;
        p.figures = {{"gamma", e.gamma},
                     {"latitude", e.latitudeDegrees},
                     {"longitude", e.longitudeDegrees},
                     {"local magnitude", e.local.magnitude},
                     {"local obscuration", e.local.obscuration}};
        AddContacts(p, e.local.contacts, SolarContactNames);
        // Must follow AddContacts, which only ORs the contacts' flags: this assignment replaces
        // that result with the local circumstances' own verdict.
        p.visible = e.local.visible;
        out.push_back(p);
    }
    return out;
}

std::vector<ListedPhenomenon> Transits(PlaceCache& cache, const ObserverGeometry& site, Body planet, double t0,
                                       double t1)
{
    std::vector<ListedPhenomenon> out;
    for (const Transit& t : FindTransits(cache, planet, site, t0, t1)) {
        ListedPhenomenon p = At(Phenomenon::SunTransit, planet,
                                t.contacts[static_cast<int>(TransitContact::Greatest)].utDays);
        p.kind = "transit";
        p.unit = ListedUnit::Degrees;
        // The same angle is given twice, in degrees here and in arcseconds in figures: 0.002 rad
        // gives about 0.1146 degrees and 412.5 arcseconds.
        p.value = t.leastSeparation * ERFA_DR2D;
        p.figures = {{"least separation arcsec", t.leastSeparation * ERFA_DR2AS}};
        AddContacts(p, t.contacts, TransitContactNames);
        out.push_back(p);
    }
    return out;
}

// Searches the body against one partner at a time and merges the results. The pair rule compares
// Body values, so it relies on the enumeration running outward for the planets; a partner skipped
// here is found when the list is asked for the other body.
std::vector<ListedPhenomenon> Appulses(PlaceCache& cache, Body body, double t0, double t1, const ListOptions& o)
{
    std::vector<ListedPhenomenon> out;
    for (Body other : AllBodies) {
        if (other == body || other == Body::Sun || !o.partners.Has(other)) continue;
        // Once a pair: the Moon's under the Moon, two planets' under the inner one.
        if (other == Body::Moon || (body != Body::Moon && other < body)) continue;
        // The option is in degrees and the search takes radians: the default 5 becomes about
        // 0.0873.
        for (const MeetingEvent& m : FindMeetings(cache, body, other, t0, t1, o.maxSeparationDegrees * ERFA_DD2R)) {
            ListedPhenomenon p = At(Phenomenon::Appulse, body, m.utDays);
            p.other = other;
            p.unit = ListedUnit::Degrees;
            p.value = m.separation * ERFA_DR2D;
            p.north = m.northOfSecond;
            out.push_back(p);
        }
    }
    // Needed because results were gathered partner by partner, so times run forward only within
    // one partner. Entries at exactly equal times may come out in either order.
    std::sort(out.begin(), out.end(),
              [](const ListedPhenomenon& a, const ListedPhenomenon& b) { return a.time.ut < b.time.ut; });
    return out;
}

}  // namespace

// Callers give a body for every quantity, but the seasons, the Earth's and Moon's apsides and both
// kinds of eclipse ignore it. The site matters only to eclipses and transits, the options only to
// appulses. Apart from the appulses nothing is sorted here, so the time order is that of the
// searches.
std::vector<ListedPhenomenon> FindListedFamily(PlaceCache& cache, const ObserverGeometry& site, Quantity quantity,
                                               Body body, double t0, double t1, const ListOptions& options)
{
    std::vector<ListedPhenomenon> out;
    switch (quantity) {
    case Quantity::SunLongitude: return Seasons(cache, t0, t1);
    case Quantity::EarthSunDistance:
        return Apsides(FindEarthApsides(cache, t0, t1), Phenomenon::EarthPerihelion, Phenomenon::EarthAphelion,
                       Body::Sun, ListedUnit::AstronomicalUnits);
    case Quantity::MoonDistance:
        return Apsides(FindMoonApsides(cache, t0, t1), Phenomenon::Perigee, Phenomenon::Apogee, Body::Moon,
                       ListedUnit::Kilometres);
    case Quantity::HeliocentricDistance:
        return Apsides(FindPlanetApsides(cache, body, t0, t1), Phenomenon::Perihelion, Phenomenon::Aphelion, body,
                       ListedUnit::AstronomicalUnits);
    case Quantity::LongitudeFromSun:
        for (const SunAlignmentEvent& a : FindSunAlignments(cache, body, t0, t1)) {
            ListedPhenomenon p = At(PhenomenonOf(a.alignment), body, a.utDays);
            p.unit = ListedUnit::Degrees;
            p.value = a.separation * ERFA_DR2D;
            out.push_back(p);
        }
        return out;
    case Quantity::ElongationFromSun:
        for (const ElongationEvent& e : FindGreatestElongations(cache, body, t0, t1)) {
            ListedPhenomenon p = At(e.east ? Phenomenon::GreatestElongationEast : Phenomenon::GreatestElongationWest,
                                    body, e.utDays);
            p.unit = ListedUnit::Degrees;
            p.value = e.angle * ERFA_DR2D;
            out.push_back(p);
        }
        return out;
    case Quantity::LongitudeRate:
        for (const StationEvent& s : FindStations(cache, body, t0, t1)) {
            ListedPhenomenon p =
                At(s.retrograde ? Phenomenon::StationRetrograde : Phenomenon::StationDirect, body, s.utDays);
            p.unit = ListedUnit::Degrees;
            // Brings a negative longitude into 0 to 360 by adding one turn: -0.5 rad is -28.65
            // degrees and becomes 331.35. One turn is enough only for input above -2 pi.
            p.value = s.longitude < 0 ? s.longitude * ERFA_DR2D + 360 : s.longitude * ERFA_DR2D;
            out.push_back(p);
        }
        return out;
    case Quantity::LongitudeFromBody: return Appulses(cache, body, t0, t1, options);
    case Quantity::EarthShadow: return LunarEclipses(cache, site, t0, t1);
    case Quantity::MoonShadow: return SolarEclipses(cache, site, t0, t1);
    case Quantity::PlanetOnSun: return Transits(cache, site, body, t0, t1);
    // Named instead of caught by a default, so a new quantity can draw a compiler warning; both
    // fall through to the throw.
    case Quantity::None:
    case Quantity::MoonElongation: break;
    }
    throw std::invalid_argument("FindListedFamily: a quantity without a list");
}

}  // namespace pe
