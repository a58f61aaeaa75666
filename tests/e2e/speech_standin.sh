#!/usr/bin/env bash
# A voice that takes as long as a person's: speech-dispatcher's generic
# module runs it for each piece of an utterance, the words on stdin. It
# speaks nothing, but sleeps for each word at the rate it is set to, a
# number with a decimal part four words ("zero point six seven"), and writes
# into the log at LOG what a listener has heard and when:
#   BEGIN TIME ID TEXT   the piece begins
#   WORD TIME ID WORD    the word has been said
#   END TIME ID          the piece is over
# TIME is seconds since the epoch. A piece cut short (the module kills this
# when the screen reader stops speech) has no END, nor its unsaid words.
# The rate is words a minute, read from the file RATE as each piece begins
# (180 where there is none), so that a check can slow the voice down
# between two pieces.
set -u
# A word of the text is never a file pattern.
set -f
Log="$1"
Rate=180
if [[ -n "${2:-}" && -s "$2" ]]; then
    read -r Rate <"$2"
fi
# Seconds a word, and a decimal number, take at that rate.
Word="$(awk -v R="$Rate" 'BEGIN { printf "%.3f", 60 / R }')"
Decimal="$(awk -v R="$Rate" 'BEGIN { printf "%.3f", 240 / R }')"
Text="$(cat)"
printf 'BEGIN %s %s %s\n' "$EPOCHREALTIME" "$$" "${Text//$'\n'/ }" >>"$Log"
for Said in $Text; do
    if [[ "$Said" =~ [0-9][.,][0-9] ]]; then
        sleep "$Decimal"
    else
        sleep "$Word"
    fi
    printf 'WORD %s %s %s\n' "$EPOCHREALTIME" "$$" "$Said" >>"$Log"
done
printf 'END %s %s\n' "$EPOCHREALTIME" "$$" >>"$Log"
