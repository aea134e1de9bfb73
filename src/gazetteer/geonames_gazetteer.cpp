// The cities of the GeoNames database, as the system's libgeonames holds them.
#include <geonames.h>

#include <memory>

#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

// Copies the cities of libgeonames one at a time into Place records and builds from them the
// Gazetteer that the name and nearest-place searches read.
struct CityFree {
    void operator()(GeonamesCity* c) const { geonames_city_free(c); }
};

// A null pointer becomes an empty string, since std::string must not be constructed from null.
std::string Text(const gchar* s) { return s ? std::string(s) : std::string(); }

}  // namespace

Gazetteer LoadGeoNamesGazetteer()
{
    const gint count = geonames_get_n_cities();
    std::vector<Place> places;
    places.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (gint i = 0; i < count; ++i) {
        const std::unique_ptr<GeonamesCity, CityFree> city(geonames_get_city(i));
        if (!city) continue;
        GeonamesCity* c = city.get();
        places.push_back({Text(geonames_city_get_name(c)), Text(geonames_city_get_state(c)),
                          Text(geonames_city_get_country(c)), Text(geonames_city_get_country_code(c)),
                          Text(geonames_city_get_timezone(c)), geonames_city_get_latitude(c),
                          geonames_city_get_longitude(c), static_cast<long>(geonames_city_get_population(c))});
    }
    // The catalogues of every city's names, libgeonames-common's, where
    // gettext finds them.
    return Gazetteer(std::move(places), "/usr/share/locale");
}

}  // namespace pe
