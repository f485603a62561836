// boosynth: makes the game's sound clips from parameters kept in the repo.
//
//   boosynth SOUNDS.json OUTDIR
//
// SOUNDS.json: { "clips": { "name": { "loop": false, "gain": 0.8,
//     "notes": [ { "at": 0, "dur": 0.2, "wave": "sine", "freq": 440, "to": 880,
//                  "attack": 0.01, "release": 0.1, "vol": 1, "vibrato": [6, 0.01] } ] } } }
// and optionally "tracks" of the music: { "bpm": 96, "steps": "C4 - E4 G4 ...", "wave": ...,
//     "octave": 0, "vol": 0.5, "len": 0.9 } repeated to the clip's "bars".
// Writes OUTDIR/name.wav (44.1 kHz, 16-bit mono) for every clip.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double at = 0, dur = 0.2, freq = 440, to = -1, attack = 0.005, release = 0.05, vol = 1;
    double vibRate = 0, vibDepth = 0;
    std::string wave = "sine";
};

double wave(const std::string& w, double phase, std::mt19937& rng) {
    double p = phase - std::floor(phase);
    if (w == "square") return p < 0.5 ? 0.6 : -0.6;
    if (w == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (w == "saw") return (2 * p - 1) * 0.6;
    if (w == "noise") return std::uniform_real_distribution<double>(-1, 1)(rng);
    if (w == "bell") return std::sin(2 * kPi * p) * 0.7 + std::sin(2 * kPi * p * 2.76) * 0.2 + std::sin(2 * kPi * p * 5.4) * 0.1;
    if (w == "soft") return std::sin(2 * kPi * p) * 0.8 + std::sin(4 * kPi * p) * 0.2;
    return std::sin(2 * kPi * p);
}

void render(const Note& n, std::vector<double>& buf, std::mt19937& rng) {
    auto start = static_cast<std::size_t>(n.at * kRate);
    auto count = static_cast<std::size_t>(n.dur * kRate);
    if (buf.size() < start + count) buf.resize(start + count, 0.0);
    double phase = 0;
    double lowpass = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = n.dur > 0 ? t / n.dur : 0;
        double f = n.to > 0 ? n.freq * std::pow(n.to / n.freq, k) : n.freq;
        if (n.vibRate > 0) f *= 1 + n.vibDepth * std::sin(2 * kPi * n.vibRate * t);
        phase += f / kRate;
        double env = 1;
        if (t < n.attack) env = t / n.attack;
        double left = n.dur - t;
        if (left < n.release) env *= std::max(0.0, left / n.release);
        double s = wave(n.wave, phase, rng);
        if (n.wave == "noise") {  // a gentle low-pass turns hiss into water and wind
            lowpass += (s - lowpass) * std::min(1.0, f / 4000.0);
            s = lowpass * 2;
        }
        buf[start + i] += s * env * n.vol;
    }
}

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
    auto bytes = static_cast<std::uint32_t>(buf.size() * 2);
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (double s : buf) {
        double v = std::tanh(s * gain) * 32000.0;  // soft clip: never a harsh edge
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

Note readNote(const nlohmann::json& j) {
    Note n;
    n.at = j.value("at", 0.0);
    n.dur = j.value("dur", 0.2);
    n.freq = j.contains("note") ? noteFreq(j["note"].get<std::string>()) : j.value("freq", 440.0);
    n.to = j.value("to", -1.0);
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
    if (argc != 3) {
        std::cerr << "usage: boosynth SOUNDS.json OUTDIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("clips")) {
        std::cerr << "boosynth: " << argv[1] << " is not a sound list\n";
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int made = 0;
    for (auto& [name, clip] : doc["clips"].items()) {
        std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(name)));
        std::vector<double> buf;
        for (auto& nj : clip.value("notes", nlohmann::json::array())) render(readNote(nj), buf, rng);
        for (auto& tr : clip.value("tracks", nlohmann::json::array())) {
            double step = 60.0 / tr.value("bpm", 96.0) / 2;  // eighth notes
            std::istringstream steps(tr.value("steps", std::string()));
            std::vector<std::string> seq{std::istream_iterator<std::string>(steps), {}};
            int bars = clip.value("repeat", 1);
            double octave = std::pow(2.0, tr.value("octave", 0));
            for (int r = 0; r < bars; ++r)
                for (std::size_t i = 0; i < seq.size(); ++i) {
                    if (seq[i] == "-" || seq[i] == ".") continue;
                    Note n;
                    n.at = (static_cast<double>(r) * seq.size() + i) * step;
                    n.dur = step * tr.value("len", 0.9);
                    n.freq = noteFreq(seq[i]) * octave;
                    n.wave = tr.value("wave", std::string("soft"));
                    n.vol = tr.value("vol", 0.4);
                    n.attack = tr.value("attack", 0.01);
                    n.release = tr.value("release", n.dur * 0.6);
                    if (n.freq > 0) render(n, buf, rng);
                }
            // Loops must end exactly on the beat.
            buf.resize(std::max(buf.size(), static_cast<std::size_t>(bars * seq.size() * step * kRate)), 0.0);
            if (clip.value("loop", false)) buf.resize(static_cast<std::size_t>(bars * seq.size() * step * kRate));
        }
        if (buf.empty()) buf.resize(kRate / 10, 0.0);
        if (!writeWav(std::filesystem::path(argv[2]) / (name + ".wav"), buf, clip.value("gain", 0.8))) {
            std::cerr << "boosynth: cannot write " << name << ".wav\n";
            return 1;
        }
        ++made;
    }
    std::cout << "boosynth: " << made << " clips\n";
    return 0;
}
