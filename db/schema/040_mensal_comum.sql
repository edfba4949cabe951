-- Tables of the budget execution that several groups of monthly files read:
-- creditors, commitments, settlements, contracts, stock items, revenue
-- collections, and the classification of the expense allocations.
-- A group's own tables, and columns only it reads, live in its own file.

-- Creditors. NOM_FANT holds the corporate purpose the qualification file
-- sends, CEPCI the name of the creditor's municipality the invoices send:
-- each as wide as the court's field.
CREATE TABLE DESFOR (
  CODIF                   INTEGER NOT NULL,
  CODTIP                  VARCHAR(2),
  INSMF                   VARCHAR(20),
  NOME                    VARCHAR(120),
  NOM_FANT                VARCHAR(2000),
  INEST                   VARCHAR(20),
  INSCIM                  VARCHAR(20),
  ENDERECO                VARCHAR(80),
  BAIRRO                  VARCHAR(50),
  CIDADE                  VARCHAR(50),
  UF                      CHAR(2),
  CEP                     VARCHAR(10),
  CEPCI                   VARCHAR(120),
  DT_INSERIR              DATE,
  DT_ALTERAR              DATE,
  CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);
CREATE INDEX IX_DESFOR_INSMF ON DESFOR (INSMF);

-- Classification of the expense allocations, besides what the planning
-- files read. CREDITO is the kind of credit: 'ES' special, 'EX' extraordinary.
ALTER TABLE DESDIS
  ADD FUNCAO              VARCHAR(2),
  ADD SUBFUNCAO           VARCHAR(3),
  ADD PROGRAMA            VARCHAR(4),
  ADD PROJATIV            VARCHAR(4),
  ADD CATEGORIA           VARCHAR(1),
  ADD GRUPO               VARCHAR(1),
  ADD MODALIDADE          VARCHAR(2),
  ADD ELEMENTO            VARCHAR(2),
  ADD DESDOBRO            VARCHAR(2),
  ADD FONGRUPO            VARCHAR(2),
  ADD FONCODIGO           VARCHAR(3),
  ADD DOTAC               NUMERIC(15,2),
  ADD CREDITO             VARCHAR(2),
  ADD CODLO               VARCHAR(20),
  ADD BALCO               VARCHAR(20),
  ADD RPROC               CHAR(1),
  ADD FICHA_EXTRA         INTEGER;

-- Commitments and their cancellations (TPEM: OR ordinary, GL global,
-- ES estimated, AD advance, AN cancellation, DA cancellation of a
-- settlement, EX prior-year payable). PKEMPA points a cancellation at its
-- commitment.
CREATE TABLE DESPES (
  PKEMP                   INTEGER NOT NULL,
  PKEMPA                  INTEGER,
  NEMPG                   INTEGER,
  EMPRESA                 INTEGER,
  DATAE                   DATE,
  DTPAG                   DATE,
  TPEM                    VARCHAR(2),
  FICHA                   INTEGER,
  CODIF                   INTEGER,
  VADEM                   NUMERIC(15,2),
  VAPAG                   NUMERIC(15,2),
  PRODU                   VARCHAR(1000),
  CONTRATO                VARCHAR(20),
  LICIT                   VARCHAR(60),
  PROCLIC                 VARCHAR(20),
  CATEGORIA               VARCHAR(1),
  GRUPO                   VARCHAR(1),
  MODALIDADE              VARCHAR(2),
  ELEMENTO                VARCHAR(2),
  DESDOBRO                VARCHAR(2),
  CATEC                   VARCHAR(20),
  REFORCO                 CHAR(1),
  ANO_RESTO               INTEGER,
  CODLO_ANT               VARCHAR(20),
  CFPRO_ANT               VARCHAR(30),
  CATEC_ANT               VARCHAR(20),
  CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);

-- Settlements of the commitments; NUMSUBA points a cancellation at the
-- settlement it cancels. Read through the view VIEWLIQ, which is
-- updatable, so fixtures may insert through either.
CREATE TABLE DESLIQ (
  PKEMP                   INTEGER NOT NULL,
  NUMSUB                  INTEGER NOT NULL,
  NUMSUBA                 INTEGER,
  DATAE                   DATE,
  VADEM                   NUMERIC(15,2),
  DESCO                   NUMERIC(15,2),
  CONSTRAINT PK_DESLIQ PRIMARY KEY (PKEMP, NUMSUB)
);
CREATE INDEX IX_DESLIQ_DATAE ON DESLIQ (DATAE);

CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DESCO) AS
  SELECT PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DESCO FROM DESLIQ;

CREATE TABLE CONTRATOS (
  CODIGO                  VARCHAR(20) NOT NULL,
  ANO                     INTEGER,
  EMPRESA                 INTEGER,
  CODIF                   INTEGER,
  DTASSI                  DATE,
  FLEGAL                  VARCHAR(100),
  MODALI                  VARCHAR(60),
  RESPON                  VARCHAR(60),
  RESPON_DOC              VARCHAR(20),
  NPROLI                  VARCHAR(20),
  TIPOCO                  VARCHAR(20),
  OBJETO                  VARCHAR(500),
  OBJETI                  VARCHAR(500),
  VIGENI                  DATE,
  VIGENF                  DATE,
  VALCON                  NUMERIC(15,2),
  REGEXE                  VARCHAR(60),
  FORPAG                  VARCHAR(200),
  MULTA_RESCISORIA        VARCHAR(200),
  MULTA_INADIMPLENCIA     VARCHAR(200),
  GARANT                  VARCHAR(60),
  DTPUBL                  DATE,
  VEICPUB                 VARCHAR(60),
  CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

CREATE TABLE CONTRATOSADITAMENTO (
  CONTRATO                VARCHAR(20) NOT NULL,
  TERMO                   VARCHAR(20) NOT NULL,
  CONSTRAINT PK_CONTRATOSADITAMENTO PRIMARY KEY (CONTRATO, TERMO)
);

-- Stock items (materials and services); ENVIADO_TCE is the last day of the
-- month in which the item was first reported.
CREATE TABLE CADEST (
  CADPRO                  VARCHAR(20) NOT NULL,
  DISC1                   VARCHAR(1000),
  UNID1                   VARCHAR(20),
  ENVIADO_TCE             DATE,
  CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

-- Revenue collections; FICHADEDUZ names the deduction sheet of a
-- collection, CONTA the bank or cash account it went to.
CREATE TABLE RECEIT (
  NUMLAN                  INTEGER,
  FICHA                   INTEGER,
  FICHADEDUZ              INTEGER,
  VAREC                   NUMERIC(15,2),
  DTLAN                   DATE,
  CONTA                   INTEGER
);
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);

GRANT ALL ON DESFOR TO PUBLIC;
GRANT ALL ON DESPES TO PUBLIC;
GRANT ALL ON DESLIQ TO PUBLIC;
GRANT ALL ON VIEWLIQ TO PUBLIC;
GRANT ALL ON CONTRATOS TO PUBLIC;
GRANT ALL ON CONTRATOSADITAMENTO TO PUBLIC;
GRANT ALL ON CADEST TO PUBLIC;
GRANT ALL ON RECEIT TO PUBLIC;
