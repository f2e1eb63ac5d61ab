#pragma once

#include "Export/Exporter.h"
#include "Export/QTComponentsEnumerator.h"

// Writes a movie through one movie-export component with the movie builder.
class QTExporter : public Exporter {
public:
    // Null when no such component exists; subtype 0 takes the first.
    static std::unique_ptr<QTExporter> create(uint32_t type, uint32_t subtype);

    int32_t writeToFile(const std::string& path, ExportReport* report) override;
    void launchPlayerForFile(const std::string& path, const ExportReport& report) override;
    std::string name() const override { return m_desc.name().value_or(std::string()); }
    std::string decoratedName() const override { return m_desc.decoratedName().value_or(std::string()); }
    std::string fileExtension() const override { return m_desc.fileExtension().value_or(std::string()); }
    std::string fileType() const override { return m_desc.fileType().value_or(std::string()); }
    std::string fileCreator() const override { return m_desc.fileCreator(); }
    bool hasStoredRecentSettings() const override;
    bool canExportSound() const override { return m_desc.canProcessSound(); }
    bool canExportVideo() const override { return m_desc.canProcessVideo(); }
    // An image sequence is no movie to play.
    bool canLaunchPlayer() const override;

    uint32_t componentSubtype() const { return m_desc.subtype(); }

private:
    explicit QTExporter(QTComponentsEnumerator desc) : m_desc(std::move(desc)) {}
    QTComponentsEnumerator m_desc;
};
