#!/usr/bin/python3
"""Prints the events of a sample-bank MIDI file as read by mido, one per line:
absolute tick, then the event. Long System Exclusive messages show their first seven data
bytes and their length. Used by the tests as a reader independent of our own code."""
import sys

import mido


def hex_bytes(data):
    return " ".join(f"{b:02X}" for b in data)


def main(path):
    midi = mido.MidiFile(path)
    print(f"type={midi.type} ticks_per_beat={midi.ticks_per_beat} tracks={len(midi.tracks)}")
    for track in midi.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            if msg.type == "set_tempo":
                print(f"{tick} set_tempo {msg.tempo}")
            elif msg.type == "sysex":
                data = list(msg.data)
                if len(data) > 12:
                    print(f"{tick} sysex {hex_bytes(data[:7])} len={len(data)}")
                else:
                    print(f"{tick} sysex {hex_bytes(data)}")
            elif msg.type == "control_change":
                print(f"{tick} cc channel={msg.channel} control={msg.control} value={msg.value}")
            else:
                print(f"{tick} {msg.type}")


if __name__ == "__main__":
    main(sys.argv[1])
