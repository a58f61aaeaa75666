#!/usr/bin/env bash
# A voice that takes as long as a person's: speech-dispatcher's generic
# module runs it for each piece of an utterance, the words on stdin. It
# speaks nothing, but sleeps for each word at 180 words a minute, a number
# with a decimal part four words ("zero point six seven"), and writes into
# the log at LOG what a listener has heard and when:
#   BEGIN TIME ID TEXT   the piece begins
#   WORD TIME ID WORD    the word has been said
#   END TIME ID          the piece is over
# TIME is seconds since the epoch. A piece cut short (the module kills this
# when the screen reader stops speech) has no END, nor its unsaid words.
set -u
Log="$1"
Text="$(cat)"
printf 'BEGIN %s %s %s\n' "$EPOCHREALTIME" "$$" "${Text//$'\n'/ }" >>"$Log"
for Word in $Text; do
    if [[ "$Word" =~ [0-9][.,][0-9] ]]; then
        sleep 1.333
    else
        sleep 0.333
    fi
    printf 'WORD %s %s %s\n' "$EPOCHREALTIME" "$$" "$Word" >>"$Log"
done
printf 'END %s %s\n' "$EPOCHREALTIME" "$$" >>"$Log"
