#pragma once

// A real Radicale CalDAV server for the sync tests: 127.0.0.1, a free port, its own storage
// folder and a user file, plain http or https with a certificate the test made; started and
// stopped by the test itself.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

class RadicaleServer {
public:
    static constexpr const char *user = "alice";
    static constexpr const char *password = "correct horse";

    RadicaleServer()
    {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            m_port = probe.serverPort();
        QFile users(m_folder.filePath(QStringLiteral("users")));
        if (users.open(QIODevice::WriteOnly))
            users.write(QByteArray(user) + ':' + password + '\n');
        writeConfig();
    }

    // Serves https with this certificate and key (PEM files) from the next start on.
    void useCertificate(const QString &certificate, const QString &key)
    {
        m_certificate = certificate;
        m_key = key;
        writeConfig();
    }

    ~RadicaleServer() { stop(); }

    // Starts it (again, on the same port and storage) and waits until it answers.
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("radicale"),
                                                             QStringLiteral("--config"), configPath()});
        if (!m_process.waitForStarted(10000))
            return false;
        for (int attempt = 0; attempt < 200; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(QLatin1String(m_certificate.isEmpty() ? "http" : "https")).arg(m_port);
    }
    // Where it keeps the calendars, one folder each, one file per item.
    QString storageFolder() const { return m_folder.filePath(QStringLiteral("collections")); }

    QString passwordFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("password"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(password) + '\n');
        return path;
    }

private:
    QString configPath() const { return m_folder.filePath(QStringLiteral("config")); }

    void writeConfig()
    {
        QFile config(configPath());
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QString tls;
        if (!m_certificate.isEmpty())
            tls = QStringLiteral("ssl = True\ncertificate = %1\nkey = %2\n").arg(m_certificate, m_key);
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%2"
                                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %3\nhtpasswd_encryption = plain\n"
                                    "[storage]\nfilesystem_folder = %4\n"
                                    "[rights]\ntype = owner_only\n[logging]\nlevel = warning\n")
                         .arg(m_port)
                         .arg(tls, m_folder.filePath(QStringLiteral("users")), storageFolder())
                         .toUtf8());
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_certificate;
    QString m_key;
};
