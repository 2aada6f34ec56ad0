// pydicom as the independent peer of the module tests: one run of module_peer.py (or of
// the folder's own script) per test program, with every job of the program in one batch.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "ModuleDataSet.h"

namespace ModulesTest {

// A folder of its own under the temporary folder, removed with its files at the end.
class PeerFolder {
public:
    PeerFolder()
    {
        char path[] = "/tmp/zorva_module_peer_XXXXXX";
        if (::mkdtemp(path))
            m_strPath = std::string(path) + "/";
    }
    ~PeerFolder()
    {
        if (!m_strPath.empty())
            std::system(("rm -rf '" + m_strPath + "'").c_str());
    }
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// The python modules (a comma-separated list) import.
inline bool PydicomAvailable(const std::string& strModules = "pydicom")
{
    return std::system((std::string(ZORVA_PYTHON) + " -c 'import " + strModules + "' >/dev/null 2>&1").c_str()) == 0;
}

// Runs the shell command for at most 120 seconds; its output with its error output.
// nStatus is what pclose gave, -1 when the command did not start.
inline std::string RunCommand(const std::string& strCommand, int& nStatus)
{
    std::string strOutput;
    FILE* pPipe = ::popen(("timeout 120 " + strCommand + " 2>&1").c_str(), "r");
    if (!pPipe) {
        nStatus = -1;
        return strOutput;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
        strOutput.append(buffer, n);
    nStatus = ::pclose(pPipe);
    return strOutput;
}

// The lines of a script's output after the first line equal to strHead (e.g.
// "file=PATH"), up to the next line starting with one of the stop prefixes.
inline std::vector<std::string> SectionOf(const std::string& strOutput, const std::string& strHead,
                                          std::initializer_list<const char*> stops)
{
    std::vector<std::string> lines;
    bool bInside = false;
    size_t nAt = 0;
    while (nAt < strOutput.size()) {
        size_t nEnd = strOutput.find('\n', nAt);
        if (nEnd == std::string::npos)
            nEnd = strOutput.size();
        const std::string line = strOutput.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        if (!bInside) {
            bInside = line == strHead;
            continue;
        }
        for (const char* pStop : stops)
            if (line.rfind(pStop, 0) == 0)
                return lines;
        lines.push_back(line);
    }
    return lines;
}

inline std::string JsonText(const std::string& text)
{
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

inline bool IsNumberVR(const std::string& vr)
{
    return vr == "US" || vr == "SS" || vr == "UL" || vr == "SL" || vr == "FL" || vr == "FD" || vr == "UV" ||
           vr == "SV";
}

// One element of a write job: [TAG, VR, [values]].
inline std::string JsonElement(const Elem& e)
{
    char tag[16];
    std::snprintf(tag, sizeof(tag), "%04X%04X", unsigned(e.nGroup), unsigned(e.nElement));
    std::string s = "[\"" + std::string(tag) + "\", \"" + e.strVR + "\", [";
    for (size_t i = 0; i < e.values.size(); ++i)
        s += (i ? ", " : "") + (IsNumberVR(e.strVR) ? e.values[i] : JsonText(e.values[i]));
    return s + "]]";
}

// A sequence element of a write job, each item a list of elements.
inline std::string JsonSequence(uint16_t nGroup, uint16_t nElement, const std::vector<std::vector<std::string>>& items)
{
    char tag[16];
    std::snprintf(tag, sizeof(tag), "%04X%04X", unsigned(nGroup), unsigned(nElement));
    std::string s = "[\"" + std::string(tag) + "\", \"SQ\", [";
    for (size_t i = 0; i < items.size(); ++i) {
        s += i ? ", [" : "[";
        for (size_t j = 0; j < items[i].size(); ++j)
            s += (j ? ", " : "") + items[i][j];
        s += "]";
    }
    return s + "]]";
}

// The line module_peer.py prints for a value element.
inline std::string PeerLine(const Elem& e)
{
    char tag[16];
    std::snprintf(tag, sizeof(tag), "%04X%04X", unsigned(e.nGroup), unsigned(e.nElement));
    std::string s = std::string(tag) + " " + e.strVR + " ";
    for (size_t i = 0; i < e.values.size(); ++i)
        s += (i ? "\\" : "") + e.values[i];
    return s;
}

inline std::string ReadJob(const std::string& strPath)
{
    return "{\"op\": \"read\", \"path\": " + JsonText(strPath) + "}";
}

inline std::string WriteJob(const std::string& strPath, bool bImplicit, const std::string& strSopClass,
                            const std::string& strSopInstance, const std::vector<std::string>& elements)
{
    std::string s = "{\"op\": \"write\", \"path\": " + JsonText(strPath) + ", \"implicit\": " +
                    (bImplicit ? "true" : "false") + ", \"sop_class\": " + JsonText(strSopClass) +
                    ", \"sop_instance\": " + JsonText(strSopInstance) + ", \"elements\": [";
    for (size_t i = 0; i < elements.size(); ++i)
        s += (i ? ", " : "") + elements[i];
    return s + "]}";
}

// Runs the jobs in one pydicom run; the output lines of each job, in job order.
// strScript: the script under the source folder (another folder's own peer script).
inline std::vector<std::vector<std::string>> RunPeer(const PeerFolder& folder, const std::vector<std::string>& jobs,
                                                     std::string& strAll,
                                                     const std::string& strScript = "tests/modules/module_peer.py")
{
    const std::string strJobs = folder.Path() + "jobs.json";
    {
        std::ofstream out(strJobs);
        out << "[";
        for (size_t i = 0; i < jobs.size(); ++i)
            out << (i ? ",\n" : "") << jobs[i];
        out << "]\n";
    }
    int nStatus = 0;
    const std::string strOutput =
        RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR + "/" + strScript + " " + strJobs, nStatus);
    strAll += strOutput;
    std::vector<std::vector<std::string>> sections(jobs.size());
    int nJob = -1;
    size_t nAt = 0;
    while (nAt < strOutput.size()) {  // lines of any length
        size_t nEnd = strOutput.find('\n', nAt);
        if (nEnd == std::string::npos)
            nEnd = strOutput.size();
        std::string line = strOutput.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("job=", 0) == 0) {
            nJob = std::atoi(line.c_str() + 4);
            continue;
        }
        if (nJob >= 0 && static_cast<size_t>(nJob) < sections.size())
            sections[nJob].push_back(line);
    }
    return sections;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

}  // namespace ModulesTest
