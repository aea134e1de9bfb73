#!/usr/bin/env bash
# The manual page, as installed: man renders it without a warning, it has
# an entry for every option that --help lists, and its examples run.
source "$(dirname "$0")/../support/installed.sh" "$@"
page="$prefix/share/man/man1/planet-events.1"
[ -f "$page" ] || die "no $page"

# man's warnings (unknown macros) and groff's with every warning on (bad
# requests, escapes, fonts) go to standard error.
text="$(MANWIDTH=80 man --warnings -l "$page" 2>"$tmp/warnings")" || fail "man -l exited with $?"
groff -man -ww -z "$page" 2>>"$tmp/warnings" || fail "groff exited with $?"
[ -s "$tmp/warnings" ] && fail "the page has warnings: $(head -n 5 "$tmp/warnings")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FORMATS "EXIT STATUS" EXAMPLES; do
    grep -q "^$section\$" <<<"$text" || fail "no section $section"
done
# Every option of --help, as the first word of an entry ("       --planet P").
options="$("$prefix/bin/planet-events" --help | grep -o '^  --[a-z-]*' | tr -d ' ')"
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
    grep -Eq "^ {7}$option( |\$)" <<<"$text" || fail "no entry for $option"
done
# And every option of serve --help, under WEB SERVER.
options="$("$prefix/bin/planet-events" serve --help | grep -o '^  --[a-z-]*' | tr -d ' ')"
[ -n "$options" ] || fail "serve --help lists no options"
server="$(sed -n '/^WEB SERVER$/,/^[A-Z]/p' <<<"$text")"
for option in $options; do
    grep -Eq "^ {7}$option( |\$)" <<<"$server" || fail "no entry for serve $option"
done
# Its examples run as written (in a directory of their own) and end well.
mkdir "$tmp/work"
examples="$(sed -n '/^EXAMPLES$/,/^[A-Z]/p' <<<"$text" | sed -n 's/^ \{7\}//p' |
    awk '/^planet-events/ || joined { line = line $0; joined = sub(/\\$/, "", line); if (!joined) { print line; line = "" } }')"
[ -n "$examples" ] || fail "no examples under EXAMPLES"
while IFS= read -r example; do
    (cd "$tmp/work" && PATH="$prefix/bin:$PATH" bash -c "$example" >/dev/null 2>"$tmp/err") ||
        fail "the example '$example' failed: $(head -n 2 "$tmp/err")"
done <<<"$examples"
# MANPATH finds it under the prefix, as man would after make install.
MANPATH="$prefix/share/man" man -w planet-events >/dev/null 2>&1 || fail "man -w does not find the page"
finish
