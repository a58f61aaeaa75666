# Sourced by orca.sh after lib.sh: the screen reader Orca, as a blind user
# runs it, on the script's own X server and session bus, speaking into a
# speech server of its own whose output goes nowhere. What Orca says is read
# back from its debug log, one "SPEECH OUTPUT: '...'" line an utterance.
# With OrcaVoice=standin the speech server speaks through a stand-in that
# takes as long as a person's voice (speech_standin.sh) and logs what a
# listener has heard, and when, in OrcaHeard; with the default, dummy, every
# utterance is taken at once.
# The script runs under dbus-run-session; orca_private_home comes first,
# then e2e_start_x, the bus and orca_start. The debug log is not named .log,
# so a failure does not dump its tail of events: the failure names what
# Orca said instead.
#
#   orca_private_home                   HOME, XDG directories and GSettings
#                                       of the run's own
#   orca_start_a11y_bus                 the AT-SPI bus and its registry
#   orca_start                          a speech server and Orca, set up with
#                                       mouse review on and braille off; ends
#                                       the script with OrcaSkipStatus when
#                                       another Orca of the user came first.
#                                       With OrcaDebug=0 Orca runs as users
#                                       run it, without its debug log, which
#                                       asks the program much more at every
#                                       event: what it speaks goes to the same
#                                       file from its speech log instead, and
#                                       orca_rest_pointer cannot be used
#   orca_mark                           sets OrcaMark (a line of the log) to
#                                       now; OrcaMark=0 is Orca's start
#   orca_spoken [MARK]                  prints what was spoken since MARK, one
#                                       utterance a line
#   orca_wait_spoken REGEX [SECONDS]    waits until an utterance since the
#                                       mark matches REGEX (extended), for
#                                       OrcaSpeechSeconds unless set
#   orca_expect_silent REGEX [SECONDS]  nothing matching REGEX is spoken for
#                                       SECONDS (2.5 unless set) from now
#   orca_wait_spoken and orca_expect_silent fail the script, or with
#   JETTORA_ORCA_KEEP_GOING set count what they missed in OrcaMissed
#   orca_rest_pointer X Y               moves the pointer to the screen point
#                                       and rests it there until Orca's mouse
#                                       review has handled it
#   orca_spoken_at [MARK]               prints what was spoken since MARK, an
#                                       utterance a line, each after the time
#                                       Orca spoke it (seconds since the
#                                       epoch) and a tab; needs the debug log
#   orca_heard FROM [TO]                with the stand-in: prints the words
#                                       heard from time FROM to TO (seconds
#                                       since the epoch), one a line after
#                                       the time it was heard and the piece
#                                       of speech it belongs to
#   With the stand-in, what a listener heard (times in seconds since the
#   epoch; OrcaMarkTime is the mark's):
#   orca_pieces [FROM]                  each piece the voice began since
#                                       FROM: when it began, when it ended
#                                       (empty for one cut short) and its
#                                       text, tab separated
#   orca_heard_at REGEX [FROM]          prints when the first piece since
#                                       FROM matching REGEX and played to its
#                                       end began
#   orca_wait_heard REGEX [SECONDS]     as orca_wait_spoken, for a piece
#                                       begun since the mark and played to
#                                       its end (OrcaHeardSeconds unless set)
#   orca_voice_rate WORDS               the stand-in's words a minute from
#                                       its next piece on; the run begins
#                                       at JETTORA_ORCA_VOICE_RATE, else 180
#   orca_events_at REGEX [MARK]         the debug log's events since MARK
#                                       matching REGEX, each after its time
#                                       and a tab
#
# Orca runs once per user: it refuses to start beside another, and one
# started with --replace kills every other Orca of the user, a real user's
# included. So this one never replaces, and the check skips when one runs.

OrcaDir="$E2E_TMP/orca"
OrcaLog="$E2E_TMP/orca-debug.txt"
OrcaDebug="${OrcaDebug:-1}"
OrcaVoice="${OrcaVoice:-dummy}"
OrcaHeard="$E2E_TMP/heard.txt"
OrcaVoiceRate="$E2E_TMP/voice-rate"
OrcaPid=""
OrcaBusPid=""
OrcaSpeechPid=""
OrcaMark=0
OrcaMarkTime=0
# The status of a check skipped for another Orca, as CTest is told.
OrcaSkipStatus="${OrcaSkipStatus:-77}"
# Orca speaks within milliseconds of what it presents; the rest is room for
# a loaded machine.
OrcaSpeechSeconds="${OrcaSpeechSeconds:-5}"
# The voice then says it to the end, after what it was saying: an
# announcement of a dozen words takes four seconds at a person's rate.
OrcaHeardSeconds="${OrcaHeardSeconds:-12}"

# Everything the screen reader, its speech server and the program keep or
# look up lives in the scratch directory: a user's own settings, speech
# server socket and desktop configuration never come into it.
orca_private_home() {
    export HOME="$E2E_TMP/home"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_STATE_HOME="$HOME/.local/state"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    # When Orca turns accessibility on, the AT-SPI bus launcher keeps the
    # desktop's switches for it in GSettings; kept in memory, they never
    # reach a dconf database.
    export GSETTINGS_BACKEND=memory
    export TZ=UTC
}

# JETTORA_ORCA_LOGS=DIR keeps what Orca spoke and what was heard there, for
# a run whose numbers are wanted even when it passes.
orca_stop_all() {
    e2e_stop "$OrcaPid"
    e2e_stop "$OrcaSpeechPid"
    e2e_stop "$OrcaBusPid"
    if [[ -n "${JETTORA_ORCA_LOGS:-}" ]]; then
        mkdir -p "$JETTORA_ORCA_LOGS"
        cp -f "$OrcaLog" "$OrcaHeard" "$JETTORA_ORCA_LOGS/" 2>/dev/null || true
    fi
}
E2E_CLEANUPS+=(orca_stop_all)

orca_start_a11y_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
    OrcaBusPid=$!
}

# The speech server reads its configuration from XDG_CONFIG_HOME, which
# e2e_start_x made the run's own. Its dummy module takes every utterance and
# plays only a canned sound; Orca logs each utterance before it hands it
# over. The socket is the run's own, so a user's speech server is never met.
orca_start_speech() {
    local Conf="$XDG_CONFIG_HOME/speech-dispatcher" Socket="$XDG_RUNTIME_DIR/speechd.sock"
    mkdir -p "$Conf" "$E2E_TMP/speechd"
    mkdir -p "$Conf/modules"
    # The stand-in takes each utterance whole, as long as it is, and is
    # killed when Orca stops speech. The module would cut an utterance into
    # pieces after each delimiter that a space follows, where a synthesizer
    # takes it whole: the one delimiter is a control character that no
    # utterance holds (the module reads no escapes, so "\n" would be a
    # backslash and an n, cutting after every word ending in n).
    cat >"$Conf/modules/standin.conf" <<CONF
GenericExecuteSynth "printf %s \\'\$DATA\\' | $(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/speech_standin.sh $OrcaHeard $OrcaVoiceRate"
GenericMaxChunkLength 10000
GenericDelimiters "$(printf '\037')"
AddVoice "en" "MALE1" "standin"
DefaultVoice "standin"
CONF
    : >"$OrcaHeard"
    echo "${JETTORA_ORCA_VOICE_RATE:-180}" >"$OrcaVoiceRate"
    cat >"$Conf/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
LogLevel 3
AddModule "dummy" "sd_dummy" ""
AddModule "standin" "sd_generic" "standin.conf"
DefaultModule $OrcaVoice
DefaultLanguage "en"
AudioOutputMethod "libao"
CONF
    # The dummy module still opens a sound device; libao's null driver is
    # one on a machine with no sound at all.
    echo "default_driver=null" >"$HOME/.libao"
    export SPEECHD_ADDRESS="unix_socket:$Socket"
    speech-dispatcher --run-single --timeout 0 --config-dir "$Conf" \
        --socket-path "$Socket" --log-dir "$E2E_TMP/speechd" \
        >"$E2E_TMP/speechd.log" 2>&1 &
    OrcaSpeechPid=$!
    e2e_poll "$E2E_TIMEOUT" test -S "$Socket" || e2e_fail "the speech server did not open $Socket"
}

# Orca's settings folder, written before its first start: the settings file
# holds only what differs from Orca's defaults, which Orca fills in itself.
# The customizations run when Orca loads its settings, after it opened its
# debug file, and make that file line-buffered, so that each utterance can
# be read the moment it is spoken.
orca_write_settings() {
    mkdir -p "$OrcaDir"
    cat >"$OrcaDir/user-settings.conf" <<'JSON'
{
    "general": {
        "enableMouseReview": true,
        "enableBraille": false,
        "enableBrailleMonitor": false,
        "enableSound": false
    },
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "enableMouseReview": true,
            "enableBraille": false
        }
    },
    "pronunciations": {},
    "keybindings": {}
}
JSON
    cat >"$OrcaDir/orca-customizations.py" <<'PY'
import logging
import os
import orca.debug

if orca.debug.debugFile is not None:
    orca.debug.debugFile.reconfigure(line_buffering=True)
elif os.environ.get("JETTORA_ORCA_SPEECH_LOG"):
    # Orca keeps a log of what it speaks, one record an utterance; each
    # record is flushed as it is written.
    Handler = logging.FileHandler(os.environ["JETTORA_ORCA_SPEECH_LOG"])
    Handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(Handler)
PY
}

# Succeeds once Orca listens to the accessibility bus; stops polling
# (status 3) when Orca has already ended.
orca_ready() {
    e2e_running "$OrcaPid" || return 3
    # Without the debug log, Orca's first words say it is up.
    [[ -f "$OrcaLog" ]] && grep -qE 'ORCA: Starting registry|SPEECH OUTPUT' "$OrcaLog"
}

orca_start() {
    orca_start_speech
    orca_write_settings
    if ((OrcaDebug)); then
        orca -u "$OrcaDir" --debug-file="$OrcaLog" >"$E2E_TMP/orca.log" 2>&1 &
    else
        JETTORA_ORCA_SPEECH_LOG="$OrcaLog" orca -u "$OrcaDir" >"$E2E_TMP/orca.log" 2>&1 &
    fi
    OrcaPid=$!
    local Deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000)) Status
    while :; do
        orca_ready && break
        Status=$?
        if ((Status == 3)); then
            wait "$OrcaPid" 2>/dev/null || true
            OrcaPid=""
            # Orca's own check for another Orca of the user, lost to one
            # that started after ours was looked for.
            if grep -q 'Another screen reader process is already running' "$E2E_TMP/orca.log"; then
                echo "e2e_orca: skipped: another Orca started for this user meanwhile"
                exit "$OrcaSkipStatus"
            fi
            e2e_fail "Orca exited while starting"
        fi
        (($(e2e_now_ms) < Deadline)) || e2e_fail "Orca did not start within $E2E_TIMEOUT s"
        sleep 0.05
    done
    e2e_log "Orca $OrcaPid speaks into the $OrcaVoice speech module"
}

# The utterances in the log from line MARK on. The log may hold a line that
# is still being written; only whole lines count.
# Orca logs an utterance with the voice it is spoken in: a dictionary, or a
# list of them where the utterance has parts in several voices (as flat
# review's lines have).
OrcaSpokenLine="^([0-9:.]+ - )?SPEECH OUTPUT: '(.*)'( voice=[a-z]+)? ?(\[?\{.*\}\]?)?$"

orca_spoken() {
    local Mark="${1:-$OrcaMark}"
    tail -n "+$((Mark + 1))" "$OrcaLog" 2>/dev/null | sed -nE "s/$OrcaSpokenLine/\2/p"
}

orca_spoken_at() {
    local Mark="${1:-$OrcaMark}"
    tail -n "+$((Mark + 1))" "$OrcaLog" 2>/dev/null | sed -nE "s/$OrcaSpokenLine/\1\t\2/p" | orca_epoch_times
}

# Reads "TIME OF DAY<tab>TEXT" lines, prints "SECONDS SINCE THE EPOCH<tab>TEXT".
# The debug log's times are of the day, which orca_private_home makes a day
# in UTC.
orca_epoch_times() {
    awk -F '\t' -v Now="$(date +%s)" '
        {
            split($1, T, ":")
            At = Now - Now % 86400 + T[1] * 3600 + T[2] * 60 + T[3]
            if (At > Now + 60)
                At -= 86400
            printf "%.3f\t%s\n", At, $2
        }'
}

orca_events_at() {
    local Regex="$1" Mark="${2:-$OrcaMark}"
    tail -n "+$((Mark + 1))" "$OrcaLog" 2>/dev/null \
        | sed -nE "s/^([0-9:.]+) - EVENT MANAGER: (.*)$/\1\t\2/p" | grep -E -- "$Regex" | orca_epoch_times || true
}

# The text of a piece in the stand-in's log, after its time and id.
OrcaPieceText='substr($0, length($1) + length($2) + length($3) + 4)'

orca_heard() {
    awk -v From="$1" -v To="${2:-9999999999}" '
        $1 == "BEGIN" { Piece[$3] = '"$OrcaPieceText"' }
        $1 == "WORD" && $2 >= From && $2 <= To { printf "%s\t%s\t%s\n", $2, $4, Piece[$3] }' "$OrcaHeard"
}

orca_pieces() {
    awk -v From="${1:-$OrcaMarkTime}" '
        $1 == "BEGIN" && $2 >= From {
            Order[++Count] = $3
            Begun[$3] = $2
            Text[$3] = '"$OrcaPieceText"'
            sub(/^ +/, "", Text[$3])
        }
        $1 == "END" { Ended[$3] = $2 }
        END {
            for (I = 1; I <= Count; ++I)
                printf "%s\t%s\t%s\n", Begun[Order[I]], Ended[Order[I]], Text[Order[I]]
        }' "$OrcaHeard"
}

# What the voice began since FROM, for a failure to name: each piece, and
# "(cut)" after one that was stopped.
orca_pieces_said() {
    orca_pieces "${1:-$OrcaMarkTime}" | awk -F '\t' '{ print $3 ($2 == "" ? " (cut)" : "") }' | paste -sd '|'
}

# orca_heard_at REGEX [FROM]: prints when the first piece since FROM that
# matches REGEX and was played to its end began; fails when there is none.
orca_heard_at() {
    local Regex="$1" From="${2:-$OrcaMarkTime}" Begun Ended Text
    while IFS=$'\t' read -r Begun Ended Text; do
        [[ -n "$Ended" && "$Text" =~ $Regex ]] && echo "$Begun" && return 0
    done < <(orca_pieces "$From")
    return 1
}

orca_mark() {
    OrcaMark="$(wc -l <"$OrcaLog")"
    OrcaMarkTime="$EPOCHREALTIME"
}

# orca_said REGEX [MARK]: read whole before grep sees it, so that grep
# leaving at its first match cannot break the pipe of a pipefail script.
orca_said() {
    local Spoken
    Spoken="$(orca_spoken "${2:-$OrcaMark}")"
    grep -qE -- "$1" <<<"$Spoken"
}

# An utterance missed fails the script, unless JETTORA_ORCA_KEEP_GOING is
# set: then it is counted in OrcaMissed and the script goes on, so that one
# run tells what Orca says in every case.
OrcaMissed=0
orca_missed() {
    [[ -n "${JETTORA_ORCA_KEEP_GOING:-}" ]] || e2e_fail "$1"
    echo "MISSED: $1" >&2
    OrcaMissed=$((OrcaMissed + 1))
}

# orca_wait_spoken REGEX [SECONDS]: fails the script, naming what was
# spoken instead, when nothing since the mark matches in time.
orca_wait_spoken() {
    local Regex="$1" Seconds="${2:-$OrcaSpeechSeconds}"
    e2e_poll "$Seconds" orca_said "$Regex" && return 0
    orca_missed "Orca did not say /$Regex/ within $Seconds s; it said: $(orca_spoken | paste -sd '|')"
}

# orca_wait_heard REGEX [SECONDS]: fails the script, naming what the voice
# played instead, unless a piece begun since the mark that matches REGEX is
# played to its end in time.
orca_wait_heard() {
    local Regex="$1" Seconds="${2:-$OrcaHeardSeconds}"
    e2e_poll "$Seconds" orca_heard_at "$Regex" >/dev/null && return 0
    orca_missed "the voice did not play /$Regex/ to its end within $Seconds s; it played: $(orca_pieces_said)"
}

# orca_voice_rate WORDS: the stand-in speaks that many words a minute from
# its next piece on.
orca_voice_rate() {
    echo "$1" >"$OrcaVoiceRate"
}

# orca_expect_silent REGEX [SECONDS]: silence cannot be waited for, only
# watched for a while; the while is short and bounded.
orca_expect_silent() {
    local Regex="$1" Seconds="${2:-2.5}" From
    From="$(wc -l <"$OrcaLog")"
    sleep "$Seconds"
    if orca_said "$Regex" "$From"; then
        orca_missed "Orca said /$Regex/ where it should have been silent: $(orca_spoken "$From" | paste -sd '|')"
    fi
}

# Succeeds once Orca has handled a pointer report for the screen point X Y
# after line MARK of its log: mouse review has then looked at what is there
# and spoken what it was going to.
orca_looked_at() {
    tail -n "+$(($3 + 1))" "$OrcaLog" | awk -v At="MOUSE REVIEW: Window at ($1, $2) " '
        index($0, At) { Seen = 1 }
        Seen && /\^\^\^\^\^ PROCESS OBJECT EVENT mouse:abs/ { Done = 1 }
        END { exit !Done }'
}

# orca_rest_pointer X Y: moves the pointer to the screen point and leaves it
# there until Orca's mouse review has handled it. Mouse review presents the
# same thing twice only after a move to something else, so a case that wants
# to hear an object rests the pointer on another one first.
orca_rest_pointer() {
    local From
    From="$(wc -l <"$OrcaLog")"
    xdotool mousemove --sync "$1" "$2" || e2e_fail "cannot move the pointer to $1,$2"
    e2e_poll "$E2E_TIMEOUT" orca_looked_at "$1" "$2" "$From" \
        || e2e_fail "Orca's mouse review did not look at $1,$2"
}
