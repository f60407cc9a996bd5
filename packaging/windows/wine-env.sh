# Sourced by the wine helpers: a quiet wine that asks for neither Mono nor Gecko and writes no
# entries into the host's desktop menus. WINEPREFIX is the caller's.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
