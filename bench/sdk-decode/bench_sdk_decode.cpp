// Decoded pictures per second and CPU time per picture of 1280x720 clips, H.264 and H.265, along
// three paths in the same process:
//   (a) the SDK over the simulator: a download task of the clip's recorded file, listed as many
//       times as the run needs, with a decoded-frame callback and no window (simulator thread,
//       the network layer's stream thread, the SDK's data path, the codec layer's decoder thread);
//   (b) the SDK fed by the caller: a stream-play task, every access unit handed to
//       DtSdkInputStreamData on this thread, the same callback;
//   (c) a bare libavcodec loop decoding the same access units on this thread, with as many
//       decoder threads as each decoder of the codec layer uses (one).
// The decoded-frame callback asks for no pixels (s1 = 0), so the SDK paths do the same decoding
// work as the bare loop; the difference is what the paths add around it.
//
//   bench_sdk_decode [seconds per run, default 2] [rounds, default 5] >/dev/null
//
// Two clips per codec, made by the benchmark itself with clipmaker's encoder (1280x720, 25 fps,
// 50 frames, a key frame every 25):
//   camera-like: a textured scene with moving objects and a sensor's noise on every picture, held
//                at 2 Mbit/s as a camera holds its constant bit rate (predicted pictures of
//                kilobytes), the clip that says what a camera's stream costs;
//   synthetic:   the tests' flat-colour picture (predicted pictures of about a hundred bytes),
//                which measures little beyond what the paths add around the decoder.
// Each run decodes the clip looped as often as the bare loop needs for about the given seconds;
// every path decodes the same number of pictures. The paths take turns, round after round, and
// the order turns round with every round (bare, a, b, then b, a, bare, ...), so that a machine
// whose load changes meanwhile slows them alike; each round gives the ratios a/c and b/c
// (pictures per second and CPU time per picture), and the run reports the medians and ranges.
//
// CPU time per picture: the process's CPU time (CLOCK_PROCESS_CPUTIME_ID, every thread, those
// that end during the run too) over the run, less the simulator's thread (its own CPU time, from
// /proc/self/task/<id>/schedstat), divided by the pictures. So each path is charged with all the
// client's threads it keeps busy: (a) the network layer's stream thread, the SDK's data path and
// the decoder's thread; (b) this thread feeding and the decoder's thread; (c) this thread. The
// simulator's own CPU time per picture of (a) is printed beside it: it is the camera's work.
// Figures go to standard error at the end with the load averages before and after; the SDK writes
// a few traces per task on the way (destruction traces on standard output).
//
// Everything runs over loopback: the simulated cameras on 127.0.0.5 to 127.0.0.8.

#include "benchloadavg.h"
#include "benchmedian.h"
#include "brisaro.h"
#include "clipencoder.h"
#include "devsim.h"
#include "mediaclip.h"
#include "plevanecodec.h"
#include "simdevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each decoder of the codec layer decodes on one thread of its own with one libavcodec thread;
// the bare loop uses as many.
constexpr int DecoderThreads = 1;
constexpr int ClipFrames = 50;
constexpr int KeyInterval = 25;
constexpr int CameraBitRate = 2000000;
constexpr int CameraVendor = 13;
constexpr int CameraType = 201;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU time of the simulator's thread(s) (a QThread names its thread after its class).
double simulatorCpuSeconds()
{
    double seconds = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("DevSimThread"))
            continue;
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            seconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}

// CPU time spent over a run, the client's (the process less the simulator) and the simulator's.
class CpuMeter
{
public:
    CpuMeter()
        : m_process(processCpuSeconds())
        , m_simulator(simulatorCpuSeconds())
    {
    }
    void stop()
    {
        const double simulator = simulatorCpuSeconds() - m_simulator;
        client = processCpuSeconds() - m_process - simulator;
        this->simulator = simulator;
    }
    double client = 0;
    double simulator = 0;

private:
    double m_process;
    double m_simulator;
};

// One run of a path: pictures per second and CPU microseconds per picture; rate 0 for a failed
// run.
struct Run
{
    double rate = 0;
    double clientUs = 0;
    double simulatorUs = 0;
};

Run runOf(double rate, const CpuMeter &cpu, long long pictures)
{
    Run run;
    run.rate = rate;
    run.clientUs = cpu.client * 1e6 / double(pictures);
    run.simulatorUs = cpu.simulator * 1e6 / double(pictures);
    return run;
}

// Counts the decoded pictures the SDK hands out and wakes the waiter at the target.
class PictureCounter
{
public:
    void reset(long long target)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count = 0;
        m_target = target;
    }
    static void picture(int, intptr_t value, void *user)
    {
        auto *self = static_cast<PictureCounter *>(user);
        const auto *picture = reinterpret_cast<const PLEVANE_PICTURE *>(value);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        if (!picture || picture->width != 1280 || picture->height != 720)
            ++self->m_wrong;
        if (++self->m_count == self->m_target)
            self->m_done.notify_all();
    }
    // True when the target was reached within the time.
    bool wait(double seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_done.wait_for(
            lock, std::chrono::duration<double>(seconds), [this] { return m_count >= m_target; });
    }
    long long count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    // Pictures of another size than the clip's, since the start.
    long long wrong()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_wrong;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    long long m_count = 0;
    long long m_target = 0;
    long long m_wrong = 0;
};

struct Subject
{
    MediaClip::Codec codec;
    bool camera = false; // the camera-like clip, else the synthetic one
    MediaClip clip;
    QString clipFile;
    std::vector<DT_FRAME_INFO> frames; // the clip's access units as the caller feeds them
    int device = 0; // in the simulator
    int connection = -1;
    int passes = 1; // clip passes per run
    std::vector<double> bare, download, stream; // pictures per second, one per round
    std::vector<double> downloadRatio, streamRatio;
    // CPU microseconds per picture, one per round: the client's, and the simulator's for (a).
    std::vector<double> bareCpu, downloadCpu, streamCpu, simulatorCpu;
    std::vector<double> downloadCpuRatio, streamCpuRatio;
};

std::vector<DT_FRAME_INFO> frameRecords(const MediaClip &clip)
{
    const QSize size = clip.pictureSize();
    std::vector<DT_FRAME_INFO> frames;
    for (int i = 0; i < clip.frameCount(); ++i) {
        const MediaClip::Frame &frame = clip.frame(i);
        DT_FRAME_INFO info;
        std::memset(&info, 0, sizeof info);
        info.vendor = CameraVendor;
        info.type = CameraType;
        info.header.frameNumber = uint32_t(i);
        info.header.width = uint16_t(size.width());
        info.header.height = uint16_t(size.height());
        info.header.flags = frame.key ? DT_MEDIA_KEY_FRAME : 0;
        info.header.codec = uint8_t(clip.codecCode());
        info.header.frameRate = 25;
        info.header.timeStamp = int64_t(i) * 40;
        info.data = reinterpret_cast<const uint8_t *>(frame.data.constData());
        info.length = int32_t(frame.data.size());
        frames.push_back(info);
    }
    return frames;
}

// (c): pictures per second of the bare decode loop over `passes` passes of the clip; 0 when the
// decoder fails or gives fewer pictures than it was given units.
Run bareRun(const Subject &subject, int passes)
{
    const AVCodecID id
        = subject.codec == MediaClip::Codec::H264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_HEVC;
    CpuMeter cpu;
    const Clock::time_point start = Clock::now();
    const AVCodec *decoder = avcodec_find_decoder(id);
    AVCodecContext *context = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *picture = av_frame_alloc();
    long long pictures = 0;
    bool ok = context && packet && picture;
    if (ok) {
        context->thread_count = DecoderThreads;
        ok = avcodec_open2(context, decoder, nullptr) >= 0;
    }
    auto receive = [&] {
        while (avcodec_receive_frame(context, picture) >= 0) {
            ++pictures;
            av_frame_unref(picture);
        }
    };
    for (int pass = 0; ok && pass < passes; ++pass) {
        for (const MediaClip::Frame &frame : subject.clip.frames()) {
            // The codec layer copies each unit into a padded packet of its own; so does this.
            if (av_new_packet(packet, int(frame.data.size())) < 0) {
                ok = false;
                break;
            }
            std::memcpy(packet->data, frame.data.constData(), size_t(frame.data.size()));
            ok = avcodec_send_packet(context, packet) >= 0;
            av_packet_unref(packet);
            receive();
        }
    }
    if (ok) {
        avcodec_send_packet(context, nullptr);
        receive();
    }
    const double elapsed = secondsSince(start);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    cpu.stop();
    const long long expected = (long long)passes * subject.clip.frameCount();
    if (!ok || pictures != expected) {
        std::fprintf(stderr, "bare %s: %lld of %lld pictures\n",
            qPrintable(MediaClip::codecName(subject.codec)), pictures, expected);
        return {};
    }
    return runOf(double(pictures) / elapsed, cpu, pictures);
}

// Waits for the run's pictures; the rate, or 0 with a note when they did not all come.
Run finish(const char *path, const Subject &subject, PictureCounter &counter,
    Clock::time_point start, CpuMeter &cpu, long long expected)
{
    const bool all = counter.wait(std::max(60.0, 0.05 * double(expected)));
    const double elapsed = secondsSince(start);
    cpu.stop();
    if (!all) {
        std::fprintf(stderr, "%s %s: %lld of %lld pictures\n", path,
            qPrintable(MediaClip::codecName(subject.codec)), counter.count(), expected);
        return {};
    }
    return runOf(double(expected) / elapsed, cpu, expected);
}

// (a): the clip's recorded file downloaded `passes` times over with a decoded-frame callback.
Run downloadRun(const Subject &subject, const DT_RECORD_FILE &file, PictureCounter &counter)
{
    const long long expected = (long long)subject.passes * subject.clip.frameCount();
    const std::vector<DT_RECORD_FILE> files(size_t(subject.passes), file);
    DT_PLAYBACK_REQUEST request;
    std::memset(&request, 0, sizeof request);
    std::strcpy(request.key, "bench-download");
    request.count = subject.passes;
    request.files = files.data();
    const int task = DtSdkDownload(subject.connection, 0, &request);
    if (task < 0 || DtSdkSetCodecCallback(task, 0, 0, 0, &PictureCounter::picture, &counter) != 1) {
        std::fprintf(stderr, "download: no task\n");
        return {};
    }
    counter.reset(expected);
    CpuMeter cpu;
    const Clock::time_point start = Clock::now();
    Run run;
    if (DtSdkStartDownload(task) >= 0)
        run = finish("download", subject, counter, start, cpu, expected);
    else
        std::fprintf(stderr, "download: does not start\n");
    DtSdkStopDownload(task);
    return run;
}

// (b): the clip's access units fed `passes` times over into a stream-play task.
Run streamRun(Subject &subject, PictureCounter &counter)
{
    const long long expected = (long long)subject.passes * subject.clip.frameCount();
    // No window: the task decodes for its decoded-frame callback alone.
    const int task = DtSdkStartPlayStream(CameraVendor, CameraType, -1);
    if (task < 0 || DtSdkSetCodecCallback(task, 0, 0, 0, &PictureCounter::picture, &counter) != 1) {
        std::fprintf(stderr, "stream play: no task\n");
        if (task >= 0)
            DtSdkStopPlayStream(task);
        return {};
    }
    counter.reset(expected);
    CpuMeter cpu;
    const Clock::time_point start = Clock::now();
    for (int pass = 0; pass < subject.passes; ++pass) {
        for (DT_FRAME_INFO &frame : subject.frames)
            DtSdkInputStreamData(task, &frame);
    }
    const Run run = finish("stream play", subject, counter, start, cpu, expected);
    DtSdkStopPlayStream(task);
    return run;
}

void printRow(const char *name, const std::vector<double> &values, int decimals)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::fprintf(stderr, "| %s | %.*f | %.*f-%.*f |\n", name, decimals, median(values), decimals,
        values.empty() ? 0 : *low, decimals, values.empty() ? 0 : *high);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (seconds <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per run] [rounds]\n", argv[0]);
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);

    QTemporaryDir folder;
    std::vector<Subject> subjects;
    QList<DevSimDevice> cameras;
    const char *addresses[] = { "127.0.0.5", "127.0.0.6", "127.0.0.7", "127.0.0.8" };
    for (const bool camera : { true, false }) {
        for (const MediaClip::Codec codec : { MediaClip::Codec::H264, MediaClip::Codec::H265 }) {
            ClipSpec spec;
            spec.codec = codec;
            spec.size = QSize(1280, 720);
            spec.frames = ClipFrames;
            spec.keyInterval = KeyInterval;
            if (camera) {
                spec.content = ClipSpec::Content::CameraLike;
                spec.bitRate = CameraBitRate;
            }
            Subject subject;
            subject.codec = codec;
            subject.camera = camera;
            subject.clipFile = folder.filePath(MediaClip::codecName(codec)
                + (camera ? QStringLiteral("-camera") : QStringLiteral("-synthetic"))
                + QStringLiteral(".clip"));
            QString error;
            if (!folder.isValid() || !encodeClip(spec, subject.clip, &error)
                || !checkClip(spec, subject.clip, &error)
                || !subject.clip.save(subject.clipFile, &error)) {
                std::fprintf(stderr, "%s clip: %s\n", qPrintable(MediaClip::codecName(codec)),
                    qPrintable(error));
                return 1;
            }
            subject.frames = frameRecords(subject.clip);
            subject.device = int(cameras.size());
            DevSimDevice device = TestSupport::simulatedCamera(addresses[cameras.size()]);
            device.channels = 1;
            device.codec = MediaClip::codecName(codec);
            device.clip = subject.clipFile;
            device.recordings = 1;
            cameras.append(device);
            subjects.push_back(std::move(subject));
        }
    }

    DevSim sim(cameras);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    if (DtInitClientSDK() != 1
        || DtSdkRegisterMariskPlugin(CameraVendor, CameraType, "Tolvik.dll") != 1
        || DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") != 1) {
        std::fprintf(stderr, "the SDK does not start\n");
        return 1;
    }
    std::vector<DT_RECORD_FILE> files;
    for (Subject &subject : subjects) {
        const DT_DEVICE_PARAM record = sim.deviceRecord(subject.device);
        subject.connection = DtSdkConnectDevice(&record, 1);
        const QList<DT_RECORD_FILE> recorded = sim.recordFiles(subject.device, 0);
        if (subject.connection < 0 || DtSdkLoginDevice(subject.connection) < 0
            || recorded.isEmpty()) {
            std::fprintf(stderr, "cannot connect to the simulated camera\n");
            BrisaroCleanup();
            return 1;
        }
        files.push_back(recorded.first());
        // An unmeasured turn of each path settles caches and clocks, and the bare loop's rate
        // sets how many passes a run takes.
        const double rate = bareRun(subject, 2).rate;
        subject.passes = std::max(1, int(std::ceil(seconds * rate / subject.clip.frameCount())));
        const int keep = subject.passes;
        subject.passes = std::min(keep, 2);
        PictureCounter counter;
        downloadRun(subject, files.back(), counter);
        streamRun(subject, counter);
        subject.passes = keep;
    }

    const std::string loadBefore = loadAverages();
    PictureCounter counter;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < subjects.size(); ++i) {
            Subject &subject = subjects[i];
            Run bare, download, stream;
            for (int turn = 0; turn < 3; ++turn) {
                switch (round % 2 ? 2 - turn : turn) {
                case 0:
                    bare = bareRun(subject, subject.passes);
                    break;
                case 1:
                    download = downloadRun(subject, files[i], counter);
                    break;
                default:
                    stream = streamRun(subject, counter);
                    break;
                }
            }
            subject.bare.push_back(bare.rate);
            subject.download.push_back(download.rate);
            subject.stream.push_back(stream.rate);
            subject.bareCpu.push_back(bare.clientUs);
            subject.downloadCpu.push_back(download.clientUs);
            subject.streamCpu.push_back(stream.clientUs);
            subject.simulatorCpu.push_back(download.simulatorUs);
            const double bareRate = std::max(bare.rate, 1e-9);
            subject.downloadRatio.push_back(download.rate / bareRate);
            subject.streamRatio.push_back(stream.rate / bareRate);
            const double bareCpu = std::max(bare.clientUs, 1e-9);
            subject.downloadCpuRatio.push_back(download.clientUs / bareCpu);
            subject.streamCpuRatio.push_back(stream.clientUs / bareCpu);
        }
    }
    const std::string loadAfter = loadAverages();

    if (counter.wrong() > 0)
        std::fprintf(stderr, "%lld pictures of the SDK were not 1280x720\n", counter.wrong());
    for (const Subject &subject : subjects)
        DtSdkDisConnectDevice(subject.connection);
    BrisaroCleanup();
    sim.stop();

    std::fprintf(stderr,
        "\n1280x720, 25 fps, %d frames a pass, a key frame every %d, %d decoder thread(s), %d "
        "rounds of about %.2f s per path, the order reversed every other round\n"
        "load average before: %s, after: %s\n",
        ClipFrames, KeyInterval, DecoderThreads, rounds, seconds, loadBefore.c_str(),
        loadAfter.c_str());
    for (const Subject &subject : subjects) {
        const QByteArray name = MediaClip::codecName(subject.codec).toUpper().toLatin1();
        qint64 keyBytes = 0;
        int keys = 0;
        for (const MediaClip::Frame &frame : subject.clip.frames()) {
            keyBytes += frame.key ? frame.data.size() : 0;
            keys += frame.key ? 1 : 0;
        }
        const int predicted = subject.clip.frameCount() - keys;
        std::fprintf(stderr,
            "\n%s, %s: %.2f Mbit/s, key frames %lld bytes and predicted frames %lld bytes on "
            "average; %d passes (%lld pictures) a run\n\n",
            name.constData(),
            subject.camera ? "camera-like clip (textured, moving, sensor noise)"
                           : "synthetic clip (flat colour)",
            double(subject.clip.totalBytes()) * 8 * 25 / subject.clip.frameCount() / 1e6,
            (long long)(keys ? keyBytes / keys : 0),
            (long long)(predicted ? (subject.clip.totalBytes() - keyBytes) / predicted : 0),
            subject.passes, (long long)subject.passes * subject.clip.frameCount());
        std::fprintf(stderr, "| path | pictures/s, median | range |\n| --- | --- | --- |\n");
        printRow("(a) SDK download from devsim", subject.download, 0);
        printRow("(b) SDK stream play (`DtSdkInputStreamData`)", subject.stream, 0);
        printRow("(c) bare libavcodec loop", subject.bare, 0);
        std::fprintf(
            stderr, "\n| CPU time per picture, µs | median | range |\n| --- | --- | --- |\n");
        printRow("(a) SDK download, the client's threads", subject.downloadCpu, 0);
        printRow("(a) the simulator's thread (not counted above)", subject.simulatorCpu, 0);
        printRow("(b) SDK stream play", subject.streamCpu, 0);
        printRow("(c) bare libavcodec loop", subject.bareCpu, 0);
        std::fprintf(stderr, "\n| ratio | median | range |\n| --- | --- | --- |\n");
        printRow("a/c, pictures/s", subject.downloadRatio, 2);
        printRow("b/c, pictures/s", subject.streamRatio, 2);
        printRow("a/c, CPU time per picture", subject.downloadCpuRatio, 2);
        printRow("b/c, CPU time per picture", subject.streamCpuRatio, 2);
    }
    return 0;
}
