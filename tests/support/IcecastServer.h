#pragma once

#include <QtCore>

#include <functional>
#include <memory>

// A local radio station: icecast2 on a free loopback port, fed by ffmpeg with a 440 Hz tone as
// MP3 at 128 kbit/s on /tone.mp3. A start that fails says why in error().
class IcecastServer
{
public:
    // More mounts: `config` goes into <icecast>, each output is an ffmpeg output ending in
    // "%1/MOUNT", "%1" standing for icecast://source:PASSWORD@HOST:PORT.
    struct Mounts
    {
        QByteArray config;
        QStringList outputs;
    };
    // The ffmpeg output of the station's MP3 stream, for `mount` announced as `contentType`.
    static QString mp3Output(const QString& contentType, const QString& mount)
    {
        return QStringLiteral("-c:a libmp3lame -b:a 128k -ac 2 -content_type %1 -f mp3 %2/%3")
            .arg(contentType, QStringLiteral("%1"), mount);
    }
    explicit IcecastServer(Mounts more = {});
    ~IcecastServer();

    bool start();
    // Kill the server as a crash would (the source dies with it) or only the source, as a
    // broken encoder would; the restarts bring them back on the same port.
    void killServer() { stop(m_server, true); }
    bool restart();
    void killSource() { stop(m_source, true); }
    bool restartSource();
    bool setTitle(const QString& title); // the stream title the server sends to its listeners

    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    QString streamUrl() const { return url(QStringLiteral("/tone.mp3")); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

private:
    // One HTTP GET as the admin; the answer up to `limit` bytes, so a stream mount answers too.
    QByteArray get(const QString& pathAndQuery, qsizetype limit = 4096) const;
    bool fail(const QString& why) { return m_error = why, false; }
    bool launch(std::unique_ptr<QProcess>& process, const QString& program,
                const QStringList& arguments, const std::function<bool()>& ready);
    static void stop(std::unique_ptr<QProcess>& process, bool crash = false);

    QTemporaryDir m_dir;
    Mounts m_more;
    QByteArray m_password;
    quint16 m_port = 0;
    QString m_error;
    std::unique_ptr<QProcess> m_server, m_source;
};
