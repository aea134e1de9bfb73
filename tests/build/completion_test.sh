#!/usr/bin/env bash
# The shell completions, as installed: bash completes options, bodies (the
# last item of a list too), phenomena, formats and tz zones; both scripts
# list every option of --help; zsh reads its script.
source "$(dirname "$0")/../support/installed.sh" "$@"
bashScript="$prefix/share/bash-completion/completions/planet-events"
zshScript="$prefix/share/zsh/site-functions/_planet-events"
[ -f "$bashScript" ] || die "no $bashScript"
[ -f "$zshScript" ] || die "no $zshScript"

# What bash offers for the words typed, the last one being completed; the
# words as bash splits them (COMP_WORDBREAKS makes '=' a word of its own).
complete_words() {
    bash --norc --noprofile -c '
        source "$1"; shift
        COMP_WORDS=(planet-events "$@"); COMP_CWORD=$#
        _planet_events
        printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$bashScript" "$@"
}
while IFS='|' read -r typed expected; do
    read -ra words <<<"$typed"
    [ "${typed: -1}" = " " ] && words+=("")
    got="$(complete_words "${words[@]}" | tr '\n' ' ' | sed 's/ $//')"
    [ "$got" = "$expected" ] || fail "'planet-events $typed<TAB>' gave '$got', not '$expected'"
done <<'CASES'
--planet ju|jupiter
--planet sun,ju|sun,jupiter
--planet = ju|jupiter
--planet ne|neptun neptune
--event d|dawn dusk
--format a|almanac
--layout w|wide
--method a|accurate
--tz Europe/Buchare|Europe/Bucharest
--tz America/New_Y|America/New_York
--pl|--place --planet
--la|--lat --latitude --layout
--find|--find-place
--days |
se|serve
serve --p|--port
serve --|--bind --help --port --threads --time-limit
serve --bind 0|0.0.0.0
serve --bind = 12|127.0.0.1
serve --port |
CASES

# Both scripts name every option of --help.
options="$("$prefix/bin/planet-events" --help | grep -o '^  --[a-z-]*' | tr -d ' ')"
for option in $options; do
    offered="$(complete_words "$option")"
    grep -qx -- "$option" <<<"$offered" || fail "bash does not offer $option"
    grep -q -- "'$option[=[]" "$zshScript" || fail "zsh does not offer $option"
done
# And every option of serve --help, after serve.
options="$("$prefix/bin/planet-events" serve --help | grep -o '^  --[a-z-]*' | tr -d ' ')"
[ -n "$options" ] || fail "serve --help lists no options"
for option in $options; do
    offered="$(complete_words serve "$option")"
    grep -qx -- "$option" <<<"$offered" || fail "bash does not offer serve $option"
    grep -q -- "'$option[=[]" "$zshScript" || fail "zsh does not offer serve $option"
done
if command -v zsh >/dev/null; then
    zsh -n "$zshScript" || fail "zsh cannot read $zshScript"
fi
finish
