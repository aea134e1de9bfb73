// A sites file of real places for the scale benchmark: N places of the
// gazetteer spread evenly over its list (all of them for N = 0), as the
// CSV that --sites reads: name, lat, lon (degrees) and the place's tz zone.
//
// usage: gazetteer_sites N > sites.csv
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "gazetteer/gazetteer.hpp"

namespace {

// A CSV field in quotes, its quotes doubled.
std::string Quoted(const std::string& text)
{
    std::string q = "\"";
    for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    const long wanted = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    const pe::Gazetteer gazetteer = pe::LoadGeoNamesGazetteer();
    const auto& places = gazetteer.Places();
    const std::size_t count = wanted <= 0 || static_cast<std::size_t>(wanted) > places.size()
                                  ? places.size()
                                  : static_cast<std::size_t>(wanted);
    std::set<std::string> names;
    std::printf("name,lat,lon,tz\n");
    for (std::size_t i = 0; i < count; ++i) {
        const pe::Place& p = places[i * places.size() / count];
        // Names are unique in a sites file: the country, then the state, then a number tell namesakes apart.
        std::string name = p.name + ", " + p.countryCode;
        if (names.count(name)) name = p.name + ", " + p.state + ", " + p.countryCode;
        for (int k = 2; names.count(name); ++k) name = p.name + ", " + p.countryCode + " " + std::to_string(k);
        names.insert(name);
        std::printf("%s,%.4f,%.4f,%s\n", Quoted(name).c_str(), p.latitude, p.longitude, p.zone.c_str());
    }
    return 0;
}
