// boosynth: makes the game's sound clips from parameters kept in the repo.
//
//   boosynth SOUNDS.json OUTDIR [--wav]
//
// SOUNDS.json: { "clips": { "name": { "loop": false, "gain": 0.8,
//     "notes": [ { "at": 0, "dur": 0.2, "wave": "sine", "freq": 440, "to": 880,
//                  "attack": 0.01, "release": 0.1, "vol": 1, "vibrato": [6, 0.01] } ] } } }
// and optionally "tracks" of the music: { "bpm": 96, "steps": "C4 - E4 G4 ...", "wave": ...,
//     "octave": 0, "vol": 0.5, "len": 0.9 } repeated to the clip's "bars".
// Writes OUTDIR/name.ogg (Ogg Vorbis, 44.1 kHz mono) for every clip, the way the game
// ships them; with --wav, OUTDIR/name.wav (16-bit PCM) instead, for listening to the
// synthesiser's own output.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns seconds into buffer positions everywhere below: 0.5 s is sample 22050. Both writers
// declare the same rate, so pitch and length hold in either output.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Times are in seconds and frequencies in Hz. A `to` of zero or less means no glide, and a
// `vibRate` of zero means no vibrato. `vibDepth` is a fraction of the frequency: 0.01 swings it 1%
// either way.
struct Note {
    double at = 0, dur = 0.2, freq = 440, to = -1, attack = 0.005, release = 0.05, vol = 1;
    double vibRate = 0, vibDepth = 0;
    std::string wave = "sine";
};

// Phase counts cycles, not radians, and only its fraction matters. Noise ignores phase and takes
// the next number from `rng`, so the order in which notes are rendered changes its samples. An
// unknown wave name falls through to a plain sine.
double wave(const std::string& w, double phase, std::mt19937& rng) {
    double p = phase - std::floor(phase);
    if (w == "square") return p < 0.5 ? 0.6 : -0.6;
    if (w == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (w == "saw") return (2 * p - 1) * 0.6;
    if (w == "noise") return std::uniform_real_distribution<double>(-1, 1)(rng);
    if (w == "bell")
        return std::sin(2 * kPi * p) * 0.7 + std::sin(2 * kPi * p * 2.76) * 0.2 + std::sin(2 * kPi * p * 5.4) * 0.1;
    if (w == "soft") return std::sin(2 * kPi * p) * 0.8 + std::sin(4 * kPi * p) * 0.2;
    return std::sin(2 * kPi * p);
}

// Adds the note into `buf` rather than overwriting it, so overlapping notes and tracks mix. The
// buffer only ever grows here, which lets notes come in any time order.
void render(const Note& n, std::vector<double>& buf, std::mt19937& rng) {
    auto start = static_cast<std::size_t>(n.at * kRate);
    auto count = static_cast<std::size_t>(n.dur * kRate);
    if (buf.size() < start + count) buf.resize(start + count, 0.0);
    double phase = 0;
    double lowpass = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = n.dur > 0 ? t / n.dur : 0;
        // The glide moves by equal ratios, which the ear hears as an even slide: from 440 to 880
        // the halfway point is about 622 Hz, not 660.
        double f = n.to > 0 ? n.freq * std::pow(n.to / n.freq, k) : n.freq;
        if (n.vibRate > 0) f *= 1 + n.vibDepth * std::sin(2 * kPi * n.vibRate * t);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // `f`; computing it as f * t would make it jump.
        phase += f / kRate;
        double env = 1;
        // With an attack of zero this test is never true, so nothing is divided by zero.
        if (t < n.attack) env = t / n.attack;
        double left = n.dur - t;
        // Multiplies into the attack, so a note shorter than both ramps still fades at each end.
        // With dur 0.2 and release 0.05 the fade starts at 0.15 s and is at half by 0.175 s.
        if (left < n.release) env *= std::max(0.0, left / n.release);
        double s = wave(n.wave, phase, rng);
        if (n.wave == "noise") {  // a gentle low-pass turns hiss into water and wind
            // For noise, the frequency sets how far the filter opens: 400 moves a tenth of the way
            // to each new sample, and 4000 or more passes the hiss unfiltered.
            lowpass += (s - lowpass) * std::min(1.0, f / 4000.0);
            s = lowpass * 2;
        }
        buf[start + i] += s * env * n.vol;
    }
}

// The last character is the octave digit and the rest must match a sharp-style name exactly. A4
// gives 440 and C4 about 261.6; a flat such as Bb4 gives -1, the mark for "no such note".
double noteFreq(const std::string& name) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (name.size() < 2) return -1;
    std::string pitch = name.substr(0, name.size() - 1);
    int octave = name.back() - '0';
    for (int i = 0; i < 12; ++i)
        if (pitch == names[i]) return 440.0 * std::pow(2.0, (i - 9) / 12.0 + (octave - 4));
    return -1;
}

bool writeWav(const std::filesystem::path& file, const std::vector<double>& buf, double gain) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per mono sample. The sizes go into the header before the data, so they are worked
    // out from the buffer up front.
    auto bytes = static_cast<std::uint32_t>(buf.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double s : buf) {
        double v = std::tanh(s * gain) * 32000.0;  // soft clip: never a harsh edge
        // tanh keeps the value within 32000 either way, so it fits a signed 16-bit sample; the
        // outer cast only carries the same bits to the writer.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

// Vorbis at this quality keeps the game's soft synthesised sounds clean at about a
// tenth of the WAV's size.
constexpr float kOggQuality = 0.3f;

// Samples go through Vorbis analysis into packets, packets into Ogg pages, and pages to the file.
bool writeOgg(const std::filesystem::path& file, const std::vector<double>& buf, double gain, const std::string& name) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, kOggQuality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", name.c_str());
    vorbis_comment_add_tag(&vc, "ENCODER", "boosynth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The same clip gets the same stream serial, so a rebuild makes the same bytes.
    ogg_stream_init(&os, static_cast<int>(std::hash<std::string>{}(name)&0x7fffffff));
    ogg_page og;
    ogg_packet op;
    // Without `flush`, only pages that have filled up are written; with it, a part-filled page is
    // forced out too.
    auto writePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.write(reinterpret_cast<const char*>(og.header), og.header_len);
            out.write(reinterpret_cast<const char*>(og.body), og.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    // A Vorbis stream must open with these three packets in this order, or a decoder can't read
    // what follows.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    writePages(true);  // the audio starts on a fresh page

    constexpr std::size_t kChunk = 4096;
    // Runs one pass beyond the data, so 10000 samples go as 4096, 4096, 1808 and then 0.
    for (std::size_t at = 0;; at += kChunk) {
        std::size_t n = at < buf.size() ? std::min(kChunk, buf.size() - at) : 0;
        if (n > 0) {
            // Vorbis takes floats with full scale at 1, so the 32000/32768 factor gives the same
            // peak as the WAV.
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                in[0][i] = static_cast<float>(std::tanh(buf[at + i] * gain) * (32000.0 / 32768.0));
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end
        // Blocks don't match chunks one to one: a chunk may complete none or several, so
        // everything ready is drained before more is fed.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                writePages(false);
            }
        }
        if (n == 0) break;
    }
    writePages(true);
    // The block and the analysis state depend on `vi`, so it is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

// A "note" name wins over "freq" when both are given.
Note readNote(const nlohmann::json& j) {
    Note n;
    n.at = j.value("at", 0.0);
    n.dur = j.value("dur", 0.2);
    n.freq = j.contains("note") ? noteFreq(j["note"].get<std::string>()) : j.value("freq", 440.0);
    n.to = j.value("to", -1.0);
    // The floor of 0.1 ms, about four samples, leaves a tiny ramp even when the list asks for
    // zero.
    n.attack = std::max(1e-4, j.value("attack", 0.005));
    n.release = std::max(1e-4, j.value("release", 0.05));
    n.vol = j.value("vol", 1.0);
    n.wave = j.value("wave", std::string("sine"));
    if (j.contains("vibrato") && j["vibrato"].is_array() && j["vibrato"].size() == 2) {
        n.vibRate = j["vibrato"][0].get<double>();
        n.vibDepth = j["vibrato"][1].get<double>();
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    bool wav = argc == 4 && std::string(argv[3]) == "--wav";
    if (argc != 3 && !wav) {
        std::cerr << "usage: boosynth SOUNDS.json OUTDIR [--wav]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    // Parsing without exceptions yields a discarded value on bad input, so a file that can't be
    // opened also ends in the message below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("clips")) {
        std::cerr << "boosynth: " << argv[1] << " is not a sound list\n";
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int made = 0;
    for (auto& [name, clip] : doc["clips"].items()) {
        // Seeding from the clip's name gives each clip its own noise, unchanged when other clips
        // are added or reordered.
        std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(name)));
        std::vector<double> buf;
        for (auto& nj : clip.value("notes", nlohmann::json::array())) render(readNote(nj), buf, rng);
        for (auto& tr : clip.value("tracks", nlohmann::json::array())) {
            // At 96 bpm a step lasts 0.3125 s.
            double step = 60.0 / tr.value("bpm", 96.0) / 2;  // eighth notes
            std::istringstream steps(tr.value("steps", std::string()));
            std::vector<std::string> seq{std::istream_iterator<std::string>(steps), {}};
            int bars = clip.value("repeat", 1);
            double octave = std::pow(2.0, tr.value("octave", 0));
            for (int r = 0; r < bars; ++r)
                for (std::size_t i = 0; i < seq.size(); ++i) {
                    // A rest still uses up its index, so the notes after it keep their place in
                    // time.
                    if (seq[i] == "-" || seq[i] == ".") continue;
                    Note n;
                    n.at = (static_cast<double>(r) * seq.size() + i) * step;
                    n.dur = step * tr.value("len", 0.9);
                    n.freq = noteFreq(seq[i]) * octave;
                    n.wave = tr.value("wave", std::string("soft"));
                    n.vol = tr.value("vol", 0.4);
                    n.attack = tr.value("attack", 0.01);
                    n.release = tr.value("release", n.dur * 0.6);
                    // A name that isn't a note stays negative after the octave factor and is
                    // passed over like a rest.
                    if (n.freq > 0) render(n, buf, rng);
                }
            // Loops must end exactly on the beat.
            buf.resize(std::max(buf.size(), static_cast<std::size_t>(bars * seq.size() * step * kRate)), 0.0);
            // The line above only pads; this one also cuts release tails past the last beat. Eight
            // steps repeated twice at 96 bpm give 5 s, or 220500 samples.
            if (clip.value("loop", false)) buf.resize(static_cast<std::size_t>(bars * seq.size() * step * kRate));
        }
        // A clip that rendered nothing becomes a tenth of a second of silence, so its file still
        // holds audio.
        if (buf.empty()) buf.resize(kRate / 10, 0.0);
        std::filesystem::path dir(argv[2]);
        double gain = clip.value("gain", 0.8);
        bool ok = wav ? writeWav(dir / (name + ".wav"), buf, gain) : writeOgg(dir / (name + ".ogg"), buf, gain, name);
        if (!ok) {
            std::cerr << "boosynth: cannot write " << name << (wav ? ".wav" : ".ogg") << "\n";
            return 1;
        }
        // The other form of an older cook would be found first or shipped too.
        std::error_code ec;
        // Done only after the new file was written; the error code keeps a missing file from
        // throwing.
        std::filesystem::remove(dir / (name + (wav ? ".ogg" : ".wav")), ec);
        ++made;
    }
    std::cout << "boosynth: " << made << " clips\n";
    return 0;
}
