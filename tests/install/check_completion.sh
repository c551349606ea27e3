#!/usr/bin/env bash
# Drives the CLI's bash completion as bash-completion would, in a folder of sample files, and
# compares what it offers with what each position takes.
#   check_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"

cd "$work" || exit 1
mkdir sounds
touch kick.wav SNARE.WAV loop.flac HIT.MP3 bank.mid OLD.MID notes.txt set.zsc song.m4a

# offers WORD...: the sorted words that completing the last WORD offers.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zelksampleconv_cli 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
# Each case: the words typed (the last is being completed) | what must be offered.
cases=(
    "zelksampleconv-cli ''|--help --version -h build extract info ports project send"
    "zelksampleconv-cli b|build"
    "zelksampleconv-cli build --no-|--no-gain --no-play --no-reset"
    "zelksampleconv-cli build ''|HIT.MP3 OLD.MID SNARE.WAV bank.mid kick.wav loop.flac set.zsc sounds"
    "zelksampleconv-cli build -o ''|OLD.MID bank.mid sounds"
    "zelksampleconv-cli build -o out.mid kick.wav ''|HIT.MP3 OLD.MID SNARE.WAV bank.mid kick.wav loop.flac set.zsc sounds"
    "zelksampleconv-cli build --trim|--trim-silence"
    "zelksampleconv-cli build --trim-silence ''|HIT.MP3 OLD.MID SNARE.WAV bank.mid kick.wav loop.flac set.zsc sounds"
    "zelksampleconv-cli project -o ''|set.zsc sounds"
    "zelksampleconv-cli project -o set.zsc ''|HIT.MP3 OLD.MID SNARE.WAV bank.mid kick.wav loop.flac sounds"
    "zelksampleconv-cli build --gain-db ''|"
    "zelksampleconv-cli info ''|OLD.MID bank.mid set.zsc sounds"
    "zelksampleconv-cli extract bank.mid -d ''|sounds"
    "zelksampleconv-cli extract --|--dir --force --help"
    "zelksampleconv-cli send bank.mid --api ''|alsa jack"
    "zelksampleconv-cli send bank.mid --pace c|cable"
    "zelksampleconv-cli send bank.mid --port ''|"
    "zelksampleconv-cli ports ''|"
    "zelksampleconv-cli nosuchcommand ''|"
)
for case in "${cases[@]}"; do
    words=${case%%|*}
    want=${case#*|}
    eval "set -- $words"
    got=$(offers "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL: completing '$words' offered '$got', not '$want'" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "completion: ${#cases[@]} cases passed"
