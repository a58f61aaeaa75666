#!/usr/bin/env bash
# The Windows program under Wine, on an X server with openbox of its own and
# in a Wine prefix of its own: unpacked from the zip, the window's first
# look; every function from the keyboard (keys_lib.sh), the footer's address
# going to the desktop's opener through Wine's shell, a run started with
# Enter on Start and Alt+F4 during it; the first four switches of a firing
# run with the label read after each, a nozzle dragged with the real pointer
# and a drag cancelled with Esc; the discs at 192 pixels an inch; a start-up
# that fails shows its line in a message box; the zip's unpacked size and
# the programs' manifests and version resources. Then an installer of an
# older version that shipped more files installs; with Jettora running the
# installer, silent or in its wizard, and the uninstaller change nothing and
# say so by their status; the upgrade leaves no file of the older version,
# the installed program starts, and the uninstaller takes away every file
# of ours.
#
# JETTORA_WIN_ZIP and JETTORA_WIN_SETUP name the two files scripts/windows.sh
# makes, JETTORA_WIN_LABEL_PIXELS the label renderer built for Windows.
set -euo pipefail
Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"
source "$Here/keys_lib.sh"
source "$Here/wine_lib.sh"
source "$Here/label_lib.sh"

# Without a Windows build there is nothing to check (status 77, which ctest
# counts as skipped); scripts/test.sh makes one first.
for Need in JETTORA_WIN_ZIP JETTORA_WIN_SETUP JETTORA_WIN_LABEL_PIXELS; do
    if [[ ! -f "${!Need:-}" ]]; then
        e2e_log "skipped: no Windows build (${!Need:-$Need is not set}); scripts/windows.sh makes one"
        exit 77
    fi
done

SoonestMs=1000
LatestMs=2000
# The nozzles and what the label reads before any switch and after each of
# the first four.
States=(tttttttttt bttttttttt tttttttttt ttttttttbt ttbtttttbt)
Labels=("Avg. Nbr On: 0.00" "Avg. Nbr. On:  1.00" "Avg. Nbr. On:  0.50" "Avg. Nbr. On:  0.67" "Avg. Nbr. On:  1.00")

# wine_start EXE: the program, its output in $E2E_APP_OUT and $E2E_APP_ERR;
# the stub opener first on the path that Wine's shell hands addresses to.
wine_start() {
    env -u QT_QPA_PLATFORM PATH="$KeysBin:$PATH" wine "$1" >"$E2E_APP_OUT" 2>"$E2E_APP_ERR" &
    E2E_APP_PID=$!
}

# wine_open EXE: starts it and waits for its window, maximised and active;
# sets Wid, X, Y, W and H.
wine_open() {
    wine_start "$1"
    Wid="$(e2e_wait_window "$Title")"
    e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
    read -r X Y < <(e2e_client_origin "$Wid")
    read -r W H < <(e2e_window_size "$Wid")
    e2e_poll "$E2E_TIMEOUT" is_active || e2e_fail "the window never became active"
}

# wine_close WHAT: Alt+F4 ends the program with status 0, and it said
# nothing on its error output.
wine_close() {
    xdotool key alt+F4
    # A loaded machine can hand the key to the window manager before the
    # window has the focus back from Wine's own windows: then once more,
    # to the window itself.
    if ! e2e_poll 10 e2e_exited "$E2E_APP_PID"; then
        e2e_log "$1 did not close at the first Alt+F4; the window $(xdotool getactivewindow getwindowname 2>/dev/null || echo none) is active"
        xdotool windowactivate --sync "$Wid" key alt+F4 2>/dev/null || true
    fi
    e2e_wait_app_exit 10
    ((E2E_APP_STATUS == 0)) || e2e_fail "$1 exited with status $E2E_APP_STATUS"
    [[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "$1 said: $(head -n 3 "$E2E_APP_ERR")"
}

is_active() {
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$Wid" ]]
}

keys_send() {
    xdotool key "$@"
}

keys_shot() {
    e2e_shot "$1"
}

# Windows' button shows its focus as a dotted frame two pixels inside its
# edge, not on the edge: the darker of two neighbours on that row, which the
# dots alternate on.
keys_frame() {
    keys_points "$Shot" $((X + $1 - 1)) $((Y + $2 + 2)) $((X + $1)) $((Y + $2 + 2))
    local A B
    IFS=, read -r -a A <<<"${Pixels[0]}"
    IFS=, read -r -a B <<<"${Pixels[1]}"
    if ((A[0] + A[1] + A[2] <= B[0] + B[1] + B[2])); then
        echo "${Pixels[0]}"
    else
        echo "${Pixels[1]}"
    fi
}

# snap NAME: a screenshot, with ShotStart and ShotEnd (ms) around it and the
# nozzles' colours in State (t tan, b blue, ? neither).
snap() {
    ShotStart="$(e2e_now_ms)"
    e2e_shot "$1.ppm"
    ShotEnd="$(e2e_now_ms)"
    e2e_nozzle_states "$1.ppm" NozzleLeft NozzleTop
}

describe() {
    echo "$1 (t tan, b blue)"
}

# The first look: ten tan nozzles at home, each outlined at both ends of its
# middle row; the text box with its bare rows; the footer along the bottom;
# the label as the Windows layer renders its start-up text.
check_first_look() {
    snap start
    [[ "$State" == tttttttttt ]] || { Why="the nozzles are $(describe "$State")"; return 1; }
    local I
    for I in {1..10}; do
        keys_nozzle_at start.ppm "${NozzleLeft[I]}" "${NozzleTop[I]}" || { Why="nozzle $I is not an exact disc at its place"; return 1; }
    done
    e2e_text_box_bare start.ppm "$X" "$Y" && e2e_footer_at_bottom start.ppm "$X" "$Y" "$W" "$H" \
        && { label_reads start 0 || { Why="the label does not read \"${Labels[0]}\""; return 1; }; }
}

# keys_nozzle_at SHOT LEFT TOP: a nozzle exactly there, outlined at both
# ends of its middle row and not a pixel further out.
keys_nozzle_at() {
    local L=$((X + $2)) M=$((Y + $3 + 12))
    e2e_points "$1" $((L - 1)) "$M" "$L" "$M" $((L + 4)) "$M" $((L + 23)) "$M" $((L + 24)) "$M"
    ! e2e_color_near "${Pixels[0]}" "$Outline" 48 && e2e_color_near "${Pixels[1]}" "$Outline" 24 \
        && { e2e_color_near "${Pixels[2]}" "$Idle" 4 || e2e_color_near "${Pixels[2]}" "$Firing" 4; } \
        && e2e_color_near "${Pixels[3]}" "$Outline" 24 && ! e2e_color_near "${Pixels[4]}" "$Outline" 48
}

# The label as the Windows program paints each text of Labels, rendered by
# the layer under this Wine, in labels/label0.ppm ...; the renderer runs
# beside the unpacked program, whose libraries it needs.
render_labels() {
    local Renderer
    Renderer="$(dirname "$Exe")/$(basename "$JETTORA_WIN_LABEL_PIXELS")"
    cp "$JETTORA_WIN_LABEL_PIXELS" "$Renderer"
    mkdir -p "$(e2e_path labels)"
    printf '%s\n' "${Labels[@]}" | env -u QT_QPA_PLATFORM wine "$Renderer" \
        "$(winepath -w "$(e2e_path labels)")" "$LabelWidth" "$LabelHeight" >"$E2E_TMP/labels.log" 2>&1 \
        || e2e_fail "cannot render the label's texts under Wine"
    rm "$Renderer"
}

first_four_switches() {
    click_at $((656 + 56)) $((16 + 12))
    TriggerLo="$ClickLo" TriggerHi="$ClickHi"
    local N
    for N in 1 2 3 4; do
        e2e_await_switch "$N" "${States[N]}" "${States[N - 1]}"
        ((N < 4)) || click_at $((814 + 57)) $((16 + 12))
        e2e_poll 1 label_shown "$N" || e2e_fail "after switch $N the label does not read \"${Labels[N]}\""
    done
    e2e_log "the first four switches and their averages as on Linux"
}

nozzle_moved() {
    snap "$1"
    ! keys_nozzle_at "$1.ppm" "$2" "$3" && keys_nozzle_at "$1.ppm" "$4" "$5"
}

# Nozzle 6, idle at (326, 208), grabbed 12 right and 12 down of its corner
# and dropped 57 left and 38 down of there, lands at (269, 246). A second
# drag of it, let go with Esc, leaves it there.
drag_and_cancel() {
    local L="${NozzleLeft[6]}" T="${NozzleTop[6]}"
    xdotool mousemove --sync $((X + L + 12)) $((Y + T + 12)) mousedown 1
    xdotool mousemove --sync $((X + L + 40)) $((Y + T + 30))
    xdotool mousemove --sync $((X + L + 12 - 57)) $((Y + T + 12 + 38)) mouseup 1
    e2e_poll 5 nozzle_moved drag 326 208 269 246 || e2e_fail "nozzle 6 did not land at 269,246 (drag.ppm)"
    xdotool mousemove --sync $((X + 269 + 5)) $((Y + 246 + 5)) mousedown 1
    xdotool mousemove --sync $((X + 400)) $((Y + 400))
    xdotool key Escape
    xdotool mouseup 1
    sleep 0.5
    snap cancelled
    keys_nozzle_at cancelled.ppm 269 246 || e2e_fail "Esc did not leave nozzle 6 at 269,246 (cancelled.ppm)"
    e2e_log "a drag landed exactly, and Esc left the nozzle where it was"
}

# At 192 pixels an inch Wine scales the program by two: nozzle 1, at twice
# its place, is a disc 48 pixels across, its outline two pixels wide at
# both ends of its middle rows and nothing of it outside.
check_scaled_disc() {
    snap scaled
    local L=$((X + 2 * NozzleLeft[1])) M=$((Y + 2 * NozzleTop[1] + 23))
    e2e_points scaled.ppm $((L - 1)) "$M" "$L" "$M" $((L + 1)) "$M" $((L + 6)) "$M" $((L + 46)) "$M" $((L + 47)) "$M" $((L + 48)) "$M"
    ! e2e_color_near "${Pixels[0]}" "$Outline" 48 && e2e_color_near "${Pixels[1]}" "$Outline" 24 \
        && e2e_color_near "${Pixels[2]}" "$Outline" 24 && e2e_color_near "${Pixels[3]}" "$Idle" 4 \
        && e2e_color_near "${Pixels[4]}" "$Outline" 24 && e2e_color_near "${Pixels[5]}" "$Outline" 24 \
        && ! e2e_color_near "${Pixels[6]}" "$Outline" 48
}

scaled_by_two() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
    wineserver -w
    wine_open "$1"
    e2e_poll "$E2E_TIMEOUT" check_scaled_disc || e2e_fail "at 192 pixels an inch nozzle 1 is no exact disc 48 pixels across (scaled.ppm)"
    wine_close "the program at 192 pixels an inch"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
    wineserver -w
    e2e_log "at 192 pixels an inch the nozzles are exact discs of twice the size"
}

# The boxes are named after the program: ours "Jettora", Qt's after the
# executable, "jettora" (xdotool's names match without case).
message_box_shown() {
    Box="$(xdotool search --onlyvisible --name '^Jettora$' 2>/dev/null | head -n 1)" && [[ -n "$Box" ]]
}

box_closed() {
    e2e_exited "$E2E_APP_PID" && return 0
    xdotool windowactivate "$Box" key Return >/dev/null 2>&1 || true
    sleep 0.3
    e2e_exited "$E2E_APP_PID"
}

# Without its platform plugin, or with its file cut short, Qt cannot start:
# one message box, ours, shows the one line, and the program ends with
# status 1 once it is closed. Each case: how the plugin is broken, and what
# the line says of it.
failed_start() {
    local Case Break Says Broken
    for Case in "rm -r platforms|no such plugin is installed" \
        "truncate -s 4096 platforms/qwindows.dll|platforms.qwindows.dll is damaged"; do
        Break="${Case%%|*}" Says="${Case#*|}" Broken="$E2E_TMP/broken"
        rm -rf "$Broken"
        cp -r "$1" "$Broken"
        (cd "$Broken" && $Break)
        wine_start "$Broken/jettora.exe"
        e2e_poll "$E2E_TIMEOUT" message_box_shown || e2e_fail "a start-up after $Break showed no message box"
        [[ "$(xdotool getwindowname "$Box")" == Jettora ]] \
            || e2e_fail "a start-up after $Break showed Qt's box \"$(xdotool getwindowname "$Box")\" before ours"
        # Enter closes the box once it has the keyboard, which a loaded
        # machine can take a moment to give it; no second box follows.
        e2e_poll 10 box_closed || e2e_fail "Enter did not close the message box, or another came after it"
        e2e_wait_app_exit 10
        ((E2E_APP_STATUS == 1)) || e2e_fail "a start-up that failed exited with status $E2E_APP_STATUS"
        grep -q "^jettora: cannot load the Qt platform plugin \"windows\": .*$Says" "$E2E_APP_ERR" \
            || e2e_fail "a start-up after $Break said: $(cat "$E2E_APP_ERR")"
        e2e_log "a start-up after $Break said so in one message box, ours: $(head -n 1 "$E2E_APP_ERR")"
    done
}

Pe="$Here/../wine/pe_resources.py"

# The zip unpacks to at most 35 MB, its program stripped of its debug
# sections; Windows finds the manifest and the version fields in the
# program and the installer.
check_package() {
    local Bytes
    Bytes="$(unzip -l "$JETTORA_WIN_ZIP" | tail -n 1 | awk '{ print $1 }')"
    ((Bytes <= 35000000)) || e2e_fail "the zip unpacks to $Bytes bytes, more than 35 MB"
    /usr/bin/python3 "$Pe" "$Version" program "$Exe" >&2 \
        && /usr/bin/python3 "$Pe" "$Version" installer "$JETTORA_WIN_SETUP" >&2 \
        || e2e_fail "the program's or the installer's resources are not what Windows should read"
    e2e_log "the zip unpacks to $Bytes bytes; the program and the installer carry their manifests and version fields"
}

# The installer, silent: the program under Program Files, a Start menu
# entry, an entry in Add/Remove Programs; the silent uninstaller takes all
# of it away again, but for a file of the user's own.
Installed="$E2E_TMP/prefix/drive_c/Program Files/Jettora"
Shortcut="$E2E_TMP/prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Jettora.lnk"
UninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Jettora'
UsersFile=notes.txt

uninstalled() {
    [[ "$(ls -A "$Installed" 2>/dev/null)" == "$UsersFile" && ! -e "$Shortcut" ]] \
        && ! wine reg query "$UninstallKey" >/dev/null 2>&1
}

# An installation as the checks compare it: its files with their sizes and
# times, and its Add/Remove entry.
installation() {
    (cd "$E2E_TMP/prefix/drive_c" && find "Program Files/Jettora" -printf '%P %s %T@\n' 2>/dev/null | sort)
    wine reg query "$UninstallKey" 2>/dev/null | tr -d '\r' || true
}

# An installer of a made-up 1.9 that shipped two files this version does
# not, made from a few files as scripts/windows.sh makes the real one.
make_older_setup() {
    (
        source "$Here/../../scripts/windows.sh"
        Version=1.9
        WinBuild="$E2E_TMP/older"
        WinStage="$WinBuild/jettora-$Version"
        WinSetup="$WinBuild/setup.exe"
        mkdir -p "$WinStage/platforms"
        cp "$Exe" "$WinStage/"
        echo 1.9 >"$WinStage/Qt6Network.dll"
        echo 1.9 >"$WinStage/platforms/qminimal.dll"
        win_installer
    ) >"$E2E_TMP/older.log" 2>&1 || e2e_fail "cannot make the installer of 1.9: $(tail -n 3 "$E2E_TMP/older.log")"
}

setup_box_shown() {
    xdotool search --onlyvisible --name "^Jettora ${Version//./\\.} Setup\$" >/dev/null 2>&1
}

setup_box_cancelled() {
    e2e_exited "$Setup" && return 0
    xdotool search --onlyvisible --name "^Jettora ${Version//./\\.} Setup\$" windowactivate key Escape >/dev/null 2>&1 || true
    sleep 0.3
    e2e_exited "$Setup"
}

# refused WHAT STATUS: a run that found Jettora running ended with status 2
# and left the installation as it was in Before.
refused() {
    (($2 == 2)) || e2e_fail "$1 over a running Jettora ended with status $2"
    [[ "$(installation)" == "$Before" ]] || e2e_fail "$1 over a running Jettora changed the installation"
}

# With Jettora running (the unpacked one: any copy holds its files the same
# way), neither the installer, silent or through its wizard's box, nor the
# uninstaller changes anything. The uninstaller hands over to a copy of
# itself unless told to run in place, as the upgrade runs it, and only then
# its status is its own.
refused_while_running() {
    local Before Status=0
    Before="$(installation)"
    wine_open "$Exe"
    wine "$JETTORA_WIN_SETUP" /S >>"$E2E_TMP/setup.log" 2>&1 || Status=$?
    refused "a silent install" "$Status"
    Status=0
    wine "$Installed/Uninstall.exe" /S "_?=$(winepath -s 'C:\Program Files\Jettora')" >>"$E2E_TMP/uninstall.log" 2>&1 \
        || Status=$?
    refused "a silent uninstall" "$Status"
    wine "$JETTORA_WIN_SETUP" >>"$E2E_TMP/setup.log" 2>&1 &
    Setup=$!
    e2e_poll "$E2E_TIMEOUT" setup_box_shown || e2e_fail "the installer's wizard did not ask to close the running Jettora"
    e2e_poll 10 setup_box_cancelled || e2e_fail "Esc did not cancel the installer's box"
    Status=0
    wait "$Setup" || Status=$?
    refused "the installer's wizard, cancelled," "$Status"
    wine_close "the program the installer found running"
    e2e_log "with Jettora running, the installer (silent and in its wizard) and the uninstaller ended with status 2 and changed nothing"
}

# Over 1.9 with a file of the user's own in its folder: the upgrade takes
# away what 1.9 shipped, the user's file stays.
upgrade_from_older() {
    make_older_setup
    wine "$E2E_TMP/older/setup.exe" /S >"$E2E_TMP/setup.log" 2>&1 || e2e_fail "the silent install of 1.9 failed"
    [[ -f "$Installed/Qt6Network.dll" && -f "$Installed/platforms/qminimal.dll" ]] || e2e_fail "1.9 did not install"
    echo "the user's" >"$Installed/$UsersFile"
    refused_while_running
    wine "$JETTORA_WIN_SETUP" /S >>"$E2E_TMP/setup.log" 2>&1 || e2e_fail "the silent upgrade failed"
    [[ ! -e "$Installed/Qt6Network.dll" && ! -e "$Installed/platforms/qminimal.dll" ]] \
        || e2e_fail "the upgrade left 1.9's files behind"
    [[ -f "$Installed/$UsersFile" ]] || e2e_fail "the upgrade took away a file of the user's own"
    wine reg query "$UninstallKey" /v DisplayVersion 2>/dev/null | grep -q "REG_SZ *$Version" \
        || e2e_fail "the upgrade did not register $Version"
    e2e_log "the upgrade from 1.9 left none of its files and kept the user's"
}

# The Add/Remove entry's EstimatedSize (KB) is what the files take, to 10%.
check_estimated_size() {
    local Hex Kb
    Hex="$(wine reg query "$UninstallKey" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '$1 == "EstimatedSize" { print $3 }')"
    Kb="$(du -sk "$Installed" | cut -f 1)"
    [[ -n "$Hex" ]] && ((Hex * 10 >= Kb * 9 && Hex * 10 <= Kb * 11)) \
        || e2e_fail "Add/Remove Programs would show ${Hex:-no} KB for $Kb KB installed"
}

install_and_uninstall() {
    upgrade_from_older
    wineserver -w
    [[ -f "$Installed/jettora.exe" && -f "$Installed/Uninstall.exe" && -f "$Installed/platforms/qwindows.dll" ]] \
        || e2e_fail "the installer put no program under Program Files\\Jettora"
    [[ -f "$Shortcut" ]] || e2e_fail "the installer made no Start menu entry"
    [[ -z "$(find "$XDG_DATA_HOME" -iname '*jettora*' 2>/dev/null)" ]] \
        || e2e_fail "Wine copied the Start menu entry into the desktop's menu"
    wine reg query "$UninstallKey" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' \
        || e2e_fail "the installer registered no uninstaller"
    check_estimated_size
    /usr/bin/python3 "$Pe" "$Version" uninstaller "$Installed/Uninstall.exe" >&2 \
        || e2e_fail "the uninstaller's resources are not what Windows should read"
    wine_open "$Installed/jettora.exe"
    e2e_poll "$E2E_TIMEOUT" check_first_look || e2e_fail "the installed program's first look: $Why (start.ppm)"
    wine_close "the installed program"

    # The uninstaller copies itself away and runs from there, so its end is
    # waited for by what it removes.
    wine "$Installed/Uninstall.exe" /S >"$E2E_TMP/uninstall.log" 2>&1 || e2e_fail "the silent uninstall failed"
    e2e_poll 30 uninstalled || e2e_fail "the uninstaller left behind: $(cd "$E2E_TMP/prefix/drive_c" && find "Program Files/Jettora" 2>/dev/null | head)"
    e2e_log "upgraded silently, started, and uninstalled without a trace but the user's own file"
}

# With Windows' regional format German, its decimal comma a setting of the
# user's own, and no Unix locale variable in the program's environment, as
# on a German Windows: three switches into a run the label reads 0,67, and
# what F2 has the screen reader say (e2e_spoken_state.exe) says the same.
german_regional_format() {
    local International='HKCU\Control Panel\International' Name Hidden=() Spoken
    wine reg add "$International" /v LocaleName /d de-DE /f >/dev/null 2>&1
    wine reg add "$International" /v sDecimal /d , /f >/dev/null 2>&1
    wineserver -w
    Labels=("Avg. Nbr On: 0.00" "Avg. Nbr. On:  1,00" "Avg. Nbr. On:  0,50" "Avg. Nbr. On:  0,67")
    render_labels
    for Name in $(compgen -e | grep -E '^(LANG|LANGUAGE|LC_[A-Z_]+)$'); do
        Hidden+=("$Name")
        export -n "$Name"
    done
    wine_open "$Exe"
    click_at $((656 + 56)) $((16 + 12))
    TriggerLo="$ClickLo" TriggerHi="$ClickHi"
    local N
    for N in 1 2 3; do
        e2e_await_switch "$N" "${States[N]}" "${States[N - 1]}"
    done
    e2e_poll 1 label_shown 3 || e2e_fail "with German regional settings the label does not read \"${Labels[3]}\""
    wine_close "the program with German regional settings"
    cp "$(dirname "$JETTORA_WIN_LABEL_PIXELS")/e2e_spoken_state.exe" "$(dirname "$Exe")/"
    Spoken="$(env -u QT_QPA_PLATFORM wine "$(dirname "$Exe")/e2e_spoken_state.exe" 2>"$E2E_TMP/spoken.log" | tr -d '\r')" \
        || e2e_fail "cannot hear what F2 says under Wine: $(head -n 3 "$E2E_TMP/spoken.log")"
    rm "$(dirname "$Exe")/e2e_spoken_state.exe"
    [[ "$Spoken" == $'Average 0,67, 1 nozzle firing, running\nAvg. Nbr. On:  0,67' ]] \
        || e2e_fail "with German regional settings F2 and the label say: $Spoken"
    for Name in "${Hidden[@]}"; do
        export "$Name"
    done
    e2e_log "with German regional settings and no Unix locale the label reads 0,67 and F2 says $(head -n 1 <<<"$Spoken")"
}

e2e_start_x
keys_stub_opener
wine_prefix
Unpacked="$E2E_TMP/zip"
unzip -q "$JETTORA_WIN_ZIP" -d "$Unpacked"
Exe="$(echo "$Unpacked"/jettora-*/jettora.exe)"
Version="$(basename "$(dirname "$Exe")")"
Version="${Version#jettora-}"
check_package
render_labels

wine_open "$Exe"
e2e_poll "$E2E_TIMEOUT" check_first_look || e2e_fail "the first look: $Why (start.ppm)"
e2e_poll "$E2E_TIMEOUT" keys_untouched || e2e_fail "the window never showed ten nozzles at home and no ring: $Seen"
keys_first_look
keys_walk Return KP_Enter
wine_close "the program closed during a run"
e2e_log "the keys as on Linux; Alt+F4 during a run ended the program with status 0"

wine_open "$Exe"
first_four_switches
drag_and_cancel
wine_close "the program"

scaled_by_two "$Exe"
failed_start "$(dirname "$Exe")"
install_and_uninstall
german_regional_format
e2e_log "passed"
