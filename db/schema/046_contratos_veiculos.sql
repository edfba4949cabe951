-- Price-registration documents of the procurement processes, budget
-- allocations of the contracts, invoices of the settlements, and the fleet:
-- vehicles and equipment with their cost centres, the requisitions of fuel,
-- parts and services charged to them, and the gatehouse log.

-- Documents of a price registration; ULTIMA 'S' marks the one in force,
-- DTPRAZO the end of its validity.
CREATE TABLE REGPRECODOC (
  NUMLIC                  INTEGER NOT NULL,
  SEQ                     INTEGER NOT NULL,
  DTPRAZO                 DATE,
  ULTIMA                  CHAR(1),
  CONSTRAINT PK_REGPRECODOC PRIMARY KEY (NUMLIC, SEQ)
);

-- CODLO: local code of the budget unit, organ and unit first (OOUU...).
CREATE TABLE CONTRATOS_DOTACAO (
  CONTRATO                VARCHAR(20) NOT NULL,
  FICHA                   INTEGER,
  CODLO                   VARCHAR(20),
  VALOR                   NUMERIC(15,2)
);
CREATE INDEX IX_CONTRATOS_DOTACAO ON CONTRATOS_DOTACAO (CONTRATO);

-- Invoices received with a settlement (PKEMP, NUMSUB of DESLIQ).
CREATE TABLE NOTA (
  PKEMP                   INTEGER NOT NULL,
  NUMSUB                  INTEGER NOT NULL,
  NOTA                    VARCHAR(20),
  SERIE                   VARCHAR(10),
  NFE_CHAVE_ACESSO        VARCHAR(60),
  NFE_AUTORIZACAO         VARCHAR(60),
  DTLAN                   DATE,
  DTVENC                  DATE,
  VALOR                   NUMERIC(15,2)
);
CREATE INDEX IX_NOTA_LIQUIDACAO ON NOTA (PKEMP, NUMSUB);

CREATE TABLE VEICULO_MARCA (
  CODIGO_MAR              INTEGER NOT NULL,
  DESCRICAO_MAR           VARCHAR(60),
  CONSTRAINT PK_VEICULO_MARCA PRIMARY KEY (CODIGO_MAR)
);

-- Where a vehicle serves, and the entity that owns it.
CREATE TABLE DESTINO (
  COD                     INTEGER NOT NULL,
  DESCRICAO               VARCHAR(60),
  EMPRESA                 INTEGER,
  CONSTRAINT PK_DESTINO PRIMARY KEY (COD)
);

-- CODIGO_TIPO_VEI: 1 car, 2 pick-up, 3 lorry, 4 bus, 5 van, 6 motorcycle,
-- 7 machine, 8 equipment. HORIMETRO 'S': measured in hours, not km.
-- BAIXADO 'S' with DTBAIXA and TPBAIXA: written off.
CREATE TABLE VEICULO (
  CODIGO                  INTEGER NOT NULL,
  PLACA                   VARCHAR(10),
  CODIGO_TIPO_VEI         INTEGER,
  CODIGO_MARCA_VEI        INTEGER,
  MODELO                  VARCHAR(150),
  ANO                     INTEGER,
  CHASSI                  VARCHAR(40),
  RENAVAM                 VARCHAR(20),
  DESTINO                 INTEGER,
  HORIMETRO               CHAR(1),
  KMINICIAL               NUMERIC(15,2),
  BAIXADO                 CHAR(1),
  DTBAIXA                 DATE,
  TPBAIXA                 VARCHAR(2),
  NOTAEXPBAIXA            VARCHAR(500),
  CONSTRAINT PK_VEICULO PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_VEICULO_PLACA ON VEICULO (PLACA);

CREATE TABLE CENTROCUSTO (
  CODCCUSTO               INTEGER NOT NULL,
  DESCRICAO               VARCHAR(60),
  EMPRESA                 INTEGER,
  ORGAO                   VARCHAR(2),
  UNIDADE                 VARCHAR(2),
  PLACA                   VARCHAR(10),
  CONSTRAINT PK_CENTROCUSTO PRIMARY KEY (CODCCUSTO)
);
CREATE INDEX IX_CENTROCUSTO_PLACA ON CENTROCUSTO (PLACA);

-- Stock requisitions, paid (DTPAG) against a commitment.
CREATE TABLE REQUI (
  REQUI                   INTEGER NOT NULL,
  DTPAG                   DATE,
  PKEMP_REQUI             INTEGER,
  NEMPG_REQUI             INTEGER,
  CONSTRAINT PK_REQUI PRIMARY KEY (REQUI)
);
CREATE INDEX IX_REQUI_DTPAG ON REQUI (DTPAG);

CREATE TABLE ICADREQ (
  REQUI                   INTEGER NOT NULL,
  ITEM                    INTEGER NOT NULL,
  CADPRO                  VARCHAR(20),
  PLACA                   VARCHAR(10),
  CODCCUSTO               INTEGER,
  QUAN2                   NUMERIC(15,3),
  VATO2                   NUMERIC(15,2),
  KM                      NUMERIC(15,2),
  CONSTRAINT PK_ICADREQ PRIMARY KEY (REQUI, ITEM)
);

-- Kind of stock item: P part, E equipment, C fuel (TIPOCOMB A ethanol,
-- G petrol, D diesel), L lubricant, S service.
ALTER TABLE CADEST
  ADD TIPOPRO             CHAR(1),
  ADD TIPOCOMB            CHAR(1);

-- Exits and returns of vehicles at the gatehouse; the establishment
-- served (ESCOLA) and the place (LOCAL) as wide as the court's fields.
CREATE TABLE PORTARIA (
  CODIGO                  INTEGER NOT NULL,
  PLACA                   VARCHAR(10),
  SAIDA                   TIMESTAMP,
  ENTRADA                 TIMESTAMP,
  ESCOLA                  VARCHAR(250),
  LOCAL                   VARCHAR(250),
  CONSTRAINT PK_PORTARIA PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_PORTARIA_PLACA ON PORTARIA (PLACA);

GRANT ALL ON REGPRECODOC TO PUBLIC;
GRANT ALL ON CONTRATOS_DOTACAO TO PUBLIC;
GRANT ALL ON NOTA TO PUBLIC;
GRANT ALL ON VEICULO_MARCA TO PUBLIC;
GRANT ALL ON DESTINO TO PUBLIC;
GRANT ALL ON VEICULO TO PUBLIC;
GRANT ALL ON CENTROCUSTO TO PUBLIC;
GRANT ALL ON REQUI TO PUBLIC;
GRANT ALL ON ICADREQ TO PUBLIC;
GRANT ALL ON PORTARIA TO PUBLIC;
