# Sourced after lib.sh, with its X server started, by what runs the Windows
# program under Wine (wine.sh, scripts/bench.sh).
#
#   wine_prefix     a Wine prefix of its own in the scratch directory, made
#                   on this display; its wineserver ends with the script

# The prefix is made with the display set, and its wineserver let go before
# a program starts: a desktop process left from a prefix made without a
# display would keep the program off this X server.
wine_prefix() {
    export WINEPREFIX="$E2E_TMP/prefix" WINEDEBUG=-all WINEARCH=win64
    # No download prompts for .NET and the HTML engine, which nothing uses;
    # and no menu builder, which would copy the Start menu entry the
    # installer makes into the user's own desktop menu and icons.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # And should one run all the same, what it writes stays in here.
    export XDG_DATA_HOME="$E2E_TMP/data"
    wineboot -i >"$E2E_TMP/wineboot.log" 2>&1 || e2e_fail "wineboot could not make a prefix"
    wineserver -w
    E2E_CLEANUPS+=(wine_stop)
}

wine_stop() {
    wineserver -k 2>/dev/null || true
}
