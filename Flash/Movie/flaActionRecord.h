#pragma once
// The few SWF actions a movie carries: a sprite instance is told which frame
// of its own timeline to show and to play on from there.

#include <string>

class flaDump;

class flaActionRecord {
public:
    flaActionRecord() = default;
    virtual ~flaActionRecord() = default;
    flaActionRecord(const flaActionRecord&) = delete;
    flaActionRecord& operator=(const flaActionRecord&) = delete;

    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }

    // The action code, then for codes above 127 the body's length and the body.
    void Write(flaDump& writer) const;
    virtual void WriteBody(flaDump& writer) const;

private:
    int m_code = 0;
};

class flaActionPlay : public flaActionRecord {
public:
    flaActionPlay();
};

class flaActionGotoFrame : public flaActionRecord {
public:
    flaActionGotoFrame();
    void SetFrame(int frame) { m_frame = frame; }
    int GetFrame() const { return m_frame; }
    void WriteBody(flaDump& writer) const override;

private:
    int m_frame = 0;
};

class flaActionSetTarget : public flaActionRecord {
public:
    flaActionSetTarget();
    void SetTarget(const std::string& target) { m_target = target; }
    const std::string& GetTarget() const { return m_target; }
    void WriteBody(flaDump& writer) const override;

private:
    std::string m_target;
};
