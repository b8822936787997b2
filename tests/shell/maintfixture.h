#pragma once
// The maintenance tools over a scratch shop: the data module on the shop's folder, its
// message boxes answered and kept, and tables written through components of the test's
// own (no record rule runs), so each case plants exactly the records it means.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "datamodel/udatos_schema.h"
#include "platform/core/codepage.h"
#include "platform/core/formasabiertas.h"
#include "platform/qt/messagebox.h"
#include "tests/shell/cajas.h"
#include "tests/shell/shellfixture.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace shelltest {

namespace fs = std::filesystem;

// A table of the module opened through a component of its own: no record rules.
class Propia {
public:
    Propia(const std::string& componente, const std::string& ruta, bool crear = true, const std::string& alias = "PROPIA_")
    {
        datamodel::ConfigureTable(t, *datamodel::FindTable(componente));
        t.SetName(alias + componente);
        t.CreateIfNotFound = crear;
        t.SetExclusive(false);
        t.SetHideDeletedRecs(false);
        t.SetDbfFileName(ruta);
        t.Open();
    }
    ~Propia() { t.Close(); }
    using Values = std::vector<std::pair<std::string, platform::Variant>>;
    // Appends a record (text values in UTF-8); answers its record number.
    int add(const Values& values)
    {
        t.Append();
        for (const auto& [name, value] : values) {
            if (value.type() == platform::Variant::Type::String)
                t.FieldByName(name).SetAsString(platform::utf8ToAnsi(value.toString()));
            else t.FieldByName(name).SetValue(value);
        }
        t.Post();
        return t.RecNo();
    }
    engine::TDvDbf t;
};

class maint : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        md_ = std::make_unique<platform::qt::TMessageBox>();
        platform::qt::setMD(md_.get());
        forma_ = std::make_unique<platform::FormaAbierta>();  // the tools run from a form
        fs::create_directories(state.DirDatos + "/2026");
    }
    void TearDown() override
    {
        forma_.reset();
        platform::qt::setMD(nullptr);
        md_.reset();
        ShellTest::TearDown();
    }

    const datamodel::TableDecl& decl(const std::string& componente) { return *datamodel::FindTable(componente); }
    std::string ruta(const std::string& componente)
    {
        return datamodel::TablePath(decl(componente), state.DirDatos, state.AnoTrabajo);
    }
    std::unique_ptr<Propia> propia(const std::string& componente)
    {
        return std::make_unique<Propia>(componente, ruta(componente));
    }

    // Every file under the data folder whose extension is one of `extensiones` (upper
    // case), by path relative to it, with its bytes.
    std::map<std::string, std::string> ficheros(const std::vector<std::string>& extensiones)
    {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::recursive_directory_iterator(state.DirDatos)) {
            if (!e.is_regular_file()) continue;
            const std::string ext = platform::ansiUpper(e.path().extension().string());
            bool quiero = false;
            for (const auto& x : extensiones) quiero = quiero || ext == x;
            if (!quiero) continue;
            std::ifstream f(e.path(), std::ios::binary);
            m[fs::relative(e.path(), state.DirDatos).generic_string()] = {std::istreambuf_iterator<char>(f), {}};
        }
        return m;
    }

    // The message boxes' texts as shown.
    static QString caja(const QString& texto) { return platform::qt::TMessageBox::displayText(texto); }

private:
    std::unique_ptr<platform::qt::TMessageBox> md_;
    std::unique_ptr<platform::FormaAbierta> forma_;
};

template <class W> W* hijo(QWidget& form, const char* nombre)
{
    W* w = form.findChild<W*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

}  // namespace shelltest
