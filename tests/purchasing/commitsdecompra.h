#pragma once
// The file commits a purchase's writing makes, as a test sees them: the engine's flush
// switches on as the program runs them, the process's commits counted from zero, and the
// count noted at each post of a purchase header or line with the purchase it belongs to.
// Everything is put back as it was when it goes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "platform/core/faults.h"
#include "platform/core/fields.h"

namespace purchasingtest {

class CommitsDeCompra {
public:
    // One post: 'C' a header, 'L' a line; its purchase number; the commits made before it
    // (those of the post itself included).
    struct Escritura {
        char que = 'L';
        std::string compra;
        long commits = 0;
    };

    explicit CommitsDeCompra(datamodel::TDM_TABLAS& dm)
        : dm_(dm), registros_(engine::FlushOnWrite()), indices_(engine::IndexFlush())
    {
        engine::SetFlushOnWrite();
        engine::SetIndexFlush();
        cabecera_ = vigilar(dm.TB_COMPRAS_CAB, 'C');
        lineas_ = vigilar(dm.TB_COMPRAS_DET, 'L');
        platform::faults::count();
    }
    ~CommitsDeCompra()
    {
        platform::faults::disarm();
        dm_.TB_COMPRAS_CAB.AfterPost = std::move(cabecera_);
        dm_.TB_COMPRAS_DET.AfterPost = std::move(lineas_);
        engine::SetFlushOnWriteState(registros_);
        engine::SetIndexFlushState(indices_);
    }
    CommitsDeCompra(const CommitsDeCompra&) = delete;
    CommitsDeCompra& operator=(const CommitsDeCompra&) = delete;

    static long Commits() { return platform::faults::calls(platform::faults::Kind::Commit); }

    // What `paso` did, watched: its posts and the commits made by its end.
    struct Vistas {
        std::vector<Escritura> escrituras;
        long commits = 0;
    };
    static Vistas Mientras(datamodel::TDM_TABLAS& dm, const std::function<void()>& paso)
    {
        const CommitsDeCompra vigilancia(dm);
        paso();
        return {vigilancia.escrituras, Commits()};
    }

    std::vector<Escritura> escrituras;
    // Runs after each post is noted (a test makes the disk refuse what comes next there).
    std::function<void(const Escritura&)> alEscribir;

private:
    platform::DataSet::NotifyEvent vigilar(engine::TDvDbf& tabla, char que)
    {
        platform::DataSet::NotifyEvent antes = tabla.AfterPost;
        tabla.AfterPost = [this, antes, que, &tabla](platform::DataSet& d) {
            if (antes) antes(d);
            std::string compra = tabla.FieldByName("N_ALBARAN").AsString();
            compra.erase(compra.find_last_not_of(' ') + 1);
            escrituras.push_back({que, compra, Commits()});
            if (alEscribir) alEscribir(escrituras.back());
        };
        return antes;
    }

    datamodel::TDM_TABLAS& dm_;
    bool registros_, indices_;
    platform::DataSet::NotifyEvent cabecera_, lineas_;
};

}  // namespace purchasingtest
