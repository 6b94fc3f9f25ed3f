#!/usr/bin/env bash
# The floors of the source tree, each including only what lies below it, as
# the table of HACKING.md ("## The floors") says: its rows name the floors
# (folders of src/) in their first column and what they may include in the
# third, in backticks: a floor (`machine`: any of its headers), one header
# (`shell/shell.h`), a system header or a pattern of them (`<png.h>`,
# `<SDL*.h>`), and POSIX, the system headers that the paragraph with "POSIX
# stands for" lists. Every floor may include the C++ standard library and its own
# headers. Fails naming every include that breaks the table, every folder
# of src/ that is in no row, and every row's floor that src/ lacks.
#   layers.sh SRC_DIR [TABLE, default SRC_DIR/../HACKING.md]
set -uo pipefail
src=${1:?usage: layers.sh SRC_DIR [TABLE]}
table=${2:-$src/../HACKING.md}
bad=0
complain() {
    echo "$*" >&2
    bad=1
}

# The backticked words of a text, one a line.
# shellcheck disable=SC2016 # the backticks are the table's, not the shell's
ticked() { grep -o '`[^`]*`' <<<"$1" | tr -d '`'; }

posix=()
declare -A may  # floor -> what it may include, one a line
floors=()
in_table=false
in_posix=false  # in the paragraph that has "POSIX stands for"
while IFS= read -r line; do
    [[ -z $line ]] && in_posix=false
    if [[ $line == *'POSIX stands for'* ]]; then
        in_posix=true
        line=${line#*POSIX stands for}
    fi
    if $in_posix; then
        mapfile -t -O "${#posix[@]}" posix < <(ticked "$line")
    elif [[ $line =~ ^\|\ Floor\ \| ]]; then
        in_table=true
    elif $in_table && [[ $line == '|---'* ]]; then
        continue
    elif $in_table && [[ $line == '|'* ]]; then
        IFS='|' read -r _ names _ allowed _ <<<"$line"
        rules=$(ticked "$allowed")
        [[ $allowed =~ (^|[^A-Za-z])POSIX([^A-Za-z]|$) ]] && rules+=$'\n'POSIX
        while IFS= read -r floor; do
            floors+=("$floor")
            may[$floor]=$rules
        done < <(ticked "$names")
    else
        in_table=false
    fi
done <"$table"
[[ ${#floors[@]} -gt 0 ]] || {
    echo "no table of floors in $table" >&2
    exit 1
}

# allowed FLOOR FILE INCLUDE ANGLED: whether the floor may include it.
allowed() {
    local floor=$1 file=$2 inc=$3 angled=$4 rule p
    if $angled; then
        [[ $inc != */* && $inc != *.* ]] && return 0  # the C++ standard library
    else
        [[ $inc != */* && -f $(dirname "$file")/$inc ]] && return 0  # its own, by its bare name
        [[ $inc == "$floor"/* && ${inc#"$floor"/} != */* ]] && return 0
    fi
    while IFS= read -r rule; do
        [[ -z $rule ]] && continue
        if [[ $rule == POSIX ]]; then
            if $angled; then
                for p in "${posix[@]}"; do
                    # shellcheck disable=SC2053 # the table's patterns match as patterns
                    [[ "<$inc>" == $p ]] && return 0
                done
            fi
        elif [[ $rule == '<'*'>' ]]; then
            # shellcheck disable=SC2053
            $angled && [[ "<$inc>" == $rule ]] && return 0
        elif [[ $rule == *.h ]]; then
            ! $angled && [[ $inc == "$rule" ]] && return 0
        else
            ! $angled && [[ $inc == "$rule"/* && ${inc#"$rule"/} != */* ]] && return 0
        fi
    done <<<"${may[$floor]}"
    return 1
}

declare -A known
for floor in "${floors[@]}"; do
    known[$floor]=1
    [[ -d $src/$floor ]] || complain "$table names the floor $floor, which $src lacks"
done
while IFS= read -r file; do
    dir=$(dirname "${file#"$src"/}")
    [[ -n ${known[$dir]:-} ]] || complain "${file#"$src"/}: its folder $dir is in no row of $table's floors"
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

# shellcheck disable=SC2094 # a file is read, and only named in what is said of it
for floor in "${floors[@]}"; do
    while IFS= read -r file; do
        while IFS= read -r line; do
            if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
                allowed "$floor" "$file" "${BASH_REMATCH[1]}" false && continue
            elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
                allowed "$floor" "$file" "${BASH_REMATCH[1]}" true && continue
            else
                continue
            fi
            complain "${file#"$src"/}: $floor may not include ${BASH_REMATCH[1]}"
        done <"$file"
    done < <(find "$src/$floor" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
done

[[ $bad -eq 0 ]] && echo "PASS"
exit $bad
