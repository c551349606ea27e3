// The end of `zelksampleconv-cli --help`: limits, exit statuses and one example per command.
// The manual page zelksampleconv-cli(1) is made from the help texts at build time, so this text
// also follows its layout: a title ends with ':', an entry is indented by two spaces and, where
// it has a label (an exit status), two spaces part the label from its text; an example's command
// line is followed by its explanation indented by six.
#pragma once

#include <string>

namespace zelk::cli {

/// The whole footer: the sound formats this program reads, as its libsndfile lists them at run
/// time, then the fixed text below.
std::string helpFooter();

/// The hint of an argument that takes sound files: "IN.wav|IN.flac|...", one alternative per
/// extension of a readable format, which the shell completion also reads.
std::string soundFilesHint();

inline constexpr const char* kHelpFooterRest = R"(Limits:
  A bank holds at most 32 sounds, one per sound file, and at most 50 s of sound in all,
  counted after the conversion to 24,000 Hz mono and after build's edits, so that a file
  longer than 50 s may fit once its silence is trimmed. build refuses input past either limit
  and writes nothing.
  build's edits apply to sound files only, each in this order: trim, DC removal, level, fades;
  then the lowering by 5 dB. A bank's sounds travel unchanged.

Exit status:
  0  success
  1  refused input or a failed command; the reason is on standard error
  2  wrong usage

Examples:
  zelksampleconv-cli build -o bank.mid kick.wav snare.wav
      Write kick.wav as sound 00 and snare.wav as sound 01 of bank.mid.
  zelksampleconv-cli build --trim-silence --normalize -o bank.mid kick.wav snare.wav
      The same, with the silence around each sound cut and each peak brought to -1 dBFS.
  zelksampleconv-cli project --trim-silence -o set.zsc kick.wav snare.wav
      Save the two files, each with its silence trim, as the project set.zsc.
  zelksampleconv-cli build -o bank.mid set.zsc
      Write the bank the project set.zsc describes.
  zelksampleconv-cli info bank.mid
      Show the sounds, options and sending time of bank.mid.
  zelksampleconv-cli extract bank.mid -d sounds
      Write what the synthesizer will hold as sounds/00.wav, sounds/01.wav, ...
  zelksampleconv-cli ports --api jack
      List JACK's MIDI output ports with the numbers send --port takes.
  zelksampleconv-cli send bank.mid --port 0 --pace cable
      Send bank.mid to port 0 no faster than a 5-pin MIDI cable carries it.)";

} // namespace zelk::cli
