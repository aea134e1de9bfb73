# bash completion of planet-events: its options, and the values of those
# that take a word (bodies, phenomena, formats, methods, layouts, tz zones);
# a comma-separated list completes its last item.
# Installed by make install; every option of --help and of serve --help is
# listed here (tests/build/completion_test.sh).

_planet_events_options="--planet --event --start --days --end --place --find-place --lat --lon --latitude
--longitude --method --zone --tz --format --precision --width --layout --output --sites --chart --horizon --elevation --pressure
--temperature --tonight --min-altitude --sun-altitude --phenomena --year --max-separation --dir --jobs --delta-t --quiet --help --version"
# planet-events serve: the web page and the JSON service.
_planet_events_serve_options="--bind --port --threads --time-limit --help"

# The zones of the tz database: its zones and links, from the compiled
# database's source when there is one, else its files.
_planet_events_zones()
{
    local dir=${TZDIR:-/usr/share/zoneinfo}
    if [[ -r $dir/tzdata.zi ]]; then
        awk '$1 == "Z" { print $2 } $1 == "L" { print $3 }' "$dir/tzdata.zi"
    elif [[ -d $dir ]]; then
        (cd "$dir" && find . -type f -name '[A-Z]*' ! -path './posix/*' ! -path './right/*' | sed 's|^\./||')
    fi
}

_planet_events()
{
    local cur prev words
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # The command word: serve, or the options of a run.
    if [[ $COMP_CWORD -eq 1 && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "serve" -- "$cur"))
        return
    fi
    if [[ ${COMP_WORDS[1]} == serve ]]; then
        [[ $prev == = && $COMP_CWORD -ge 3 ]] && prev=${COMP_WORDS[COMP_CWORD-2]}
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$_planet_events_serve_options" -- "$cur"))
        elif [[ $prev == --bind ]]; then
            COMPREPLY=($(compgen -W "127.0.0.1 0.0.0.0 ::1 ::" -- "$cur"))
        fi
        return
    fi
    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then  # --planet=ju, split at the '=' by bash
        prev=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then  # --planet=ju as one word
        prev=${cur%%=*}
        cur=${cur#*=}
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$_planet_events_options" -- "$cur"))
        return
    fi
    case $prev in
    --planet) words="mercury venus mars jupiter saturn uranus neptune sun moon all mercur marte neptun soare luna" ;;
    --event) words="rise set transit lower-transit dawn dusk civil-dawn civil-dusk nautical-dawn nautical-dusk
new-moon first-quarter full-moon last-quarter all rasarit apus meridian meridian-inferior zori amurg zori-civili
amurg-civil zori-nautici amurg-nautic luna-noua primul-patrar luna-plina ultimul-patrar" ;;
    --phenomena) words="all seasons apsides conjunctions oppositions elongations stations appulses eclipses transits
march-equinox june-solstice september-equinox december-solstice earth-perihelion earth-aphelion perigee apogee
perihelion aphelion conjunction inferior-conjunction superior-conjunction opposition greatest-elongation-east
greatest-elongation-west station-retrograde station-direct appulse lunar-eclipse solar-eclipse sun-transit" ;;
    --format) words="classic table csv json jsonl almanac ics" ;;
    --method) words="classic accurate" ;;
    --layout) words="long wide" ;;
    --tz)
        COMPREPLY=($(compgen -W "$(_planet_events_zones)" -- "$cur"))
        return
        ;;
    --output | --chart | --sites)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --dir)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    *) return ;;
    esac
    # The last item of a list: "sun,ju" completes to "sun,jupiter".
    local head="" item=$cur
    if [[ ($prev == --planet || $prev == --event || $prev == --phenomena) && $cur == *,* ]]; then
        head=${cur%,*},
        item=${cur##*,}
    fi
    COMPREPLY=($(compgen -P "$head" -W "$words" -- "$item"))
}

complete -F _planet_events planet-events
