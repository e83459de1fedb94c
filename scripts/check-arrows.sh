#!/usr/bin/env bash
# Checks that no include in src/ runs against the arrows between the folders:
#   platform <- store <- binding <- subsystems <- shell <- app
# The store sees only the window-free seams of platform (the program folder, the clock). A subsystem may use
# another subsystem's rule code, never its widgets: a header that declares a widget class of another
# subsystem may not be included. Prints every offending include and fails when there is one.
set -uo pipefail
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

subsystems="service visits review notebook maps prefs export backup report"
allowed() { # folder of the including file, folder of the included header
    local from=$1 to=$2
    [[ $from == "$to" ]] && return 0
    case $from in
    platform) return 1 ;;
    store) return 1 ;;
    binding) [[ $to == store || $to == platform ]] ;;
    shell | app) [[ $to != app ]] ;;
    *) [[ " $subsystems " == *" $to "* || $to == binding || $to == store || $to == platform ]] ;;
    esac
}
declares_widget() { # a header declaring a class derived from a Qt widget or from one of ours
    grep -Eq 'class [A-Za-z0-9_]+ *(final *)?: *public +(Q[A-Za-z]*(Widget|Frame|Dialog|Window|Box|Edit|Label|Button|View)|[a-z]+::[A-Za-z]+(Page|Box|View|Form[0-9]*))\b' "$1"
}

status=0
while IFS= read -r file; do
    from=${file%%/*}
    while IFS= read -r header; do
        to=${header%%/*}
        [[ -d $to ]] || continue
        if [[ $from == store && $to == platform ]]; then
            case $header in platform/ProgramFolder.h | platform/Clock.h) continue ;; esac
            echo "$file: includes $header (the store uses no window)"
            status=1
            continue
        fi
        if ! allowed "$from" "$to"; then
            echo "$file: includes $header (against the arrows)"
            status=1
        elif [[ $from != "$to" && " $subsystems " == *" $from "* && " $subsystems " == *" $to "* ]] &&
            [[ -f $header ]] && declares_widget "$header"; then
            echo "$file: includes $header (another subsystem's widgets)"
            status=1
        fi
    done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# Nothing in the store names a widget class.
if grep -rEn '#include <Q(Widget|LineEdit|Label|ComboBox|TextEdit|PlainTextEdit|MessageBox|Application)>' store; then
    echo "store/ includes a widget header"
    status=1
fi
exit $status
